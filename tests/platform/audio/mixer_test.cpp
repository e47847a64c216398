// The mixer: each group's gain is the sum of its two decibel parameters, -80 dB
// on either silences it, and the mix really follows the groups.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/audio/mixer.h"
#include "tests/platform/audio/fixture.h"

using namespace eng;

// Each parameter is clamped to -80..20 dB before the two are added, and the gain is 10^(sum/20).
// Music at -30 and 10 sums to -20 dB, a gain of 0.1.
TEST(AudioMixer, EachGroupCombinesItsLevelAndItsSwitch) {
    struct Case {
        float sfx, sfx_volume, music, music_volume;
        float effects_gain, music_gain;
    };
    const float m5 = std::pow(10.0f, -5.0f / 20);
    const Case cases[] = {
        {0, 0, 0, 0, 1, 1},
        {-5, 0, -5, 0, m5, m5},                                       // the start levels
        {-5, -80, -5, 0, 0, m5},                                      // effects switched off
        {-80, 0, 15, 0, 0, std::pow(10.0f, 15.0f / 20)},              // level 0; music above unity
        {15, -15, -30, 10, 1, std::pow(10.0f, -20.0f / 20)},          // sums
        {20, 20, 0, -80, std::pow(10.0f, 40.0f / 20), 0},             // each clamps at +20 dB
        {-79, 0, -100, 100, std::pow(10.0f, -79.0f / 20), 0},         // -100 clamps to silence
    };
    for (const Case& c : cases) {
        AudioMixer m;
        ASSERT_TRUE(m.set_float("Sfx", c.sfx));
        ASSERT_TRUE(m.set_float("SfxVolume", c.sfx_volume));
        ASSERT_TRUE(m.set_float("Music", c.music));
        ASSERT_TRUE(m.set_float("MusicVolume", c.music_volume));
        // The tolerance is tight for a reason: -79 dB is a gain of about 0.000112, which must
        // still be told from the 0 that -80 gives.
        EXPECT_NEAR(m.group_gain(MixerGroupKind::Effects), c.effects_gain, 1e-4f) << c.sfx << " " << c.sfx_volume;
        EXPECT_NEAR(m.group_gain(MixerGroupKind::Music), c.music_gain, 1e-4f) << c.music << " " << c.music_volume;
        EXPECT_EQ(m.group_gain(MixerGroupKind::Master), 1);
    }

    AudioMixer m;
    float v = 1;
    // The clamped value is what gets stored: 50 reads back as 20, and the gain is 10^(20/20) = 10.
    m.set_float("Music", 50);
    ASSERT_TRUE(m.get_float("Music", &v));
    EXPECT_EQ(v, 20);
    EXPECT_FALSE(m.set_float("music", -80)) << "parameter names are exact";
    EXPECT_FALSE(m.get_float("Master", &v));
    EXPECT_EQ(v, 20) << "an unknown name leaves the output alone";
    EXPECT_EQ(m.group_gain(MixerGroupKind::Music), 10);
}

TEST(AudioMixer, TheMixFollowsTheGroupsOfTheSources) {
    audiotest::Fixture f(/*capture=*/true);
    auto mixer = f.content.load_asset<AudioMixer>("audio/mixer/GameMixer.json");
    auto music = f.content.load_asset<AudioMixerGroup>("audio/mixer/Music.json");
    auto sfx = f.content.load_asset<AudioMixerGroup>("audio/mixer/Sfx.json");
    // The test changes levels through mixer, which reaches the tune only if its group points to
    // that same object.
    ASSERT_EQ(music->mixer, mixer) << "both groups belong to the one mixer asset";
    ASSERT_EQ(sfx->mixer, mixer);

    auto* tune = f.source(audiotest::tone(10), /*loop=*/true);
    tune->output = music;
    tune->play();
    // Clearing first leaves just the 0.1 s mixed after the latest change, so earlier levels do not
    // blur the reading.
    auto measure = [&] {
        f.audio->clear_captured();
        f.engine.run_frames(5, 0.02f);
        return audiotest::rms(f.audio->captured());
    };
    const float full = measure();
    // A sine of amplitude 0.5 has an rms of about 0.35. The later checks divide by this reading,
    // so it must be well above zero.
    ASSERT_GT(full, 0.3f);
    mixer->set_float("Music", -20);
    EXPECT_NEAR(measure() / full, 0.1f, 0.005f);
    mixer->set_float("MusicVolume", -80);
    EXPECT_EQ(measure(), 0) << "switched off";
    mixer->set_float("Sfx", -80);  // the other group's parameters change nothing here
    mixer->set_float("MusicVolume", 0);
    // Back to 0.1 and not to 1, because Music kept its -20 dB while MusicVolume was switched off.
    EXPECT_NEAR(measure() / full, 0.1f, 0.005f);
    tune->volume = 0.5f;
    // The source's own volume multiplies the group's gain: 0.5 * 0.1 = 0.05.
    EXPECT_NEAR(measure() / full, 0.05f, 0.003f);
    EXPECT_TRUE(tune->is_playing()) << "a silent group still plays its sources";
}
