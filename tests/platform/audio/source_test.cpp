// Sources on the silent device: they advance by real time, stop at their clip's
// end unless they loop, and answer only while active and enabled.
#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "tests/platform/audio/fixture.h"

using namespace eng;

TEST(AudioSource, APlayedClipStopsAtItsEndAndALoopingOneKeepsGoing) {
    struct Case {
        const char* what;
        float pitch;
        bool loop;
        int frames_playing;  // 0.05 s frames during which it still plays (of a 0.5 s clip)
    };
    const Case cases[] = {
        {"plain", 1, false, 9},   // ends in the 10th frame
        {"pitch 2", 2, false, 4}, // twice as fast
        {"looping", 1, true, 100},
    };
    for (const Case& c : cases) {
        audiotest::Fixture f;
        auto* s = f.source(audiotest::tone(0.5f), c.loop);
        s->pitch = c.pitch;
        s->play();
        int frames = 0;
        while (s->is_playing() && frames < 100) {
            f.engine.step(0.05f);
            if (s->is_playing()) ++frames;
        }
        EXPECT_EQ(frames, c.frames_playing) << c.what;
        if (c.loop) {
            f.engine.step(0.12f);
            EXPECT_NEAR(s->time(), 0.12f, 0.01f) << "wraps around its clip";
            EXPECT_EQ(f.audio->playing(), std::vector<AudioSource*>{s});
            s->loop = false;  // lets the clip run out
            f.engine.run_frames(11, 0.05f);
            EXPECT_FALSE(s->is_playing());
        }
    }
}

TEST(AudioSource, SoundsRunOnRealTimeAndPauseWithTheApp) {
    audiotest::Fixture f;
    auto* s = f.source(audiotest::tone(1));
    s->play();
    f.engine.set_time_scale(0);  // the pause button holds game time, not sound
    f.engine.run_frames(10, 0.05f);
    EXPECT_NEAR(s->time(), 0.5f, 1e-3f);
    f.engine.set_paused(true);  // the app went to the background
    f.engine.run_frames(10, 0.05f);
    EXPECT_NEAR(s->time(), 0.5f, 1e-3f);
    f.engine.set_paused(false);
    f.engine.run_frames(11, 0.05f);
    EXPECT_FALSE(s->is_playing());
}

TEST(AudioSource, OnlyActiveEnabledSourcesPlayAndOneShotsOverlap) {
    audiotest::Fixture f;
    auto* s = f.source(audiotest::tone(1), true);
    s->play();
    s->play_one_shot(audiotest::tone(0.2f));
    s->play_one_shot(audiotest::tone(0.3f));
    f.engine.run_frames(5, 0.05f);  // 0.25 s: one shot over, one left
    s->stop();
    EXPECT_FALSE(s->is_playing()) << "stop ends the clip and every one-shot";

    auto* shots = f.source(nullptr);
    shots->play_one_shot(audiotest::tone(0.2f));
    EXPECT_TRUE(shots->is_playing());
    f.engine.run_frames(4, 0.05f);
    EXPECT_FALSE(shots->is_playing()) << "one-shots end on their own";
    EXPECT_EQ(shots->clip, nullptr) << "and never touch the clip";

    s->play();
    s->object().set_active(false);
    EXPECT_FALSE(s->is_playing()) << "deactivating stops it";
    log().clear();
    s->play();
    EXPECT_FALSE(s->is_playing());
    EXPECT_EQ(log().texts(LogChannel::Warning).size(), 1u);
    s->object().set_active(true);
    s->set_enabled(false);
    s->play();
    EXPECT_FALSE(s->is_playing());

    // A source that starts enabled with play_on_awake plays at once.
    Object* o = f.engine.create_object("Jingle");
    o->set_active(false);
    auto* jingle = o->add_component<AudioSource>();
    jingle->clip = audiotest::tone(0.1f);
    jingle->play_on_awake = true;
    o->set_active(true);
    EXPECT_TRUE(jingle->is_playing());

    // A destroyed source leaves the system's list.
    destroy(o);
    f.engine.step(0.01f);
    for (AudioSource* p : AudioSource::all()) EXPECT_NE(p, jingle);
}
