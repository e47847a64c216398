// The audio manager through real scenes: names matched exactly and to the
// first record only, the random groups on sources of their own, the saved
// levels on the mixer at start, and the copy a later scene brings along.
#include <gtest/gtest.h>

#include <climits>

#include "frontend/audio_manager.h"
#include "frontend/register_frontend.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/mixer.h"
#include "tests/support/game_fixture.h"

using namespace rumble;

namespace {

// Two records named "Hits" (a thud, then a softer one) and a looping tune.
const std::string kLaunch = R"({"name": "Launch", "objects": [
  {"name": "Audio", "components": [{"type": "AudioManager", "mixer": "audio/mixer/GameMixer.json",
    "sounds": [
      {"name": "Hits", "clip": "audio/Hits.json", "mixer": "audio/mixer/Sfx.json", "volume": 0.9, "pitch": 1.2},
      {"name": "Hits", "clip": "audio/Pits.json", "mixer": "audio/mixer/Sfx.json", "volume": 0.3},
      {"name": "MainMenu", "clip": "audio/MainMenu.json", "mixer": "audio/mixer/Music.json", "loop": true},
      {"name": "YouWin", "clip": "audio/YouWin.json", "mixer": "audio/mixer/Sfx.json"}],
    "_randomSoundsOnhit": [{"name": "Pits", "clip": "audio/Pits.json", "mixer": "audio/mixer/Sfx.json"}],
    "_onWinSounds": [{"name": "YouWin", "clip": "audio/YouWin.json", "mixer": "audio/mixer/Sfx.json"}],
    "_onGameStartSounds": [],
    "_randomBulletSound": [{"name": "Falling", "clip": "audio/Falling.json", "mixer": "audio/mixer/Sfx.json"}]}]}
]})";
// The second scene carries a manager of its own whose only record would give a source called
// "Sound_0_MainMenu". Its record has a mixer group, but the manager itself has no "mixer", which
// the last test in this file relies on.
const std::string kMenu = R"({"name": "Menu", "objects": [
  {"name": "Audio", "components": [{"type": "AudioManager",
    "sounds": [{"name": "MainMenu", "clip": "audio/Game.json", "mixer": "audio/mixer/Music.json"}]}]}
]})";

// Boots both scenes for real and looks at the result from outside, through the scene's objects and
// the list of playing sources, so the tests hold whatever the manager keeps inside.
struct AudioTest : ::testing::Test, test::GameFixture {
    // The component types must be registered before boot, because the scene text names them by
    // string. Anything the manager reads at its start, such as saved levels, has to be stored
    // before this call.
    void start() {
        register_frontend_types(eng::Registry::global());
        ASSERT_TRUE(boot({kLaunch, kMenu}));
        frames(1);  // the manager's first frame makes the sources
    }
    AudioManager& audio_manager() { return *AudioManager::instance; }
    // Null means either that the child is not there or that it has no source, so one call serves
    // the checks for presence and for absence.
    eng::AudioSource* source(const std::string& child) {
        eng::Object* o = engine.find("Audio/" + child);
        return o ? o->get_component<eng::AudioSource>() : nullptr;
    }
    // Gives the names of the child objects rather than of the records. That is what tells the two
    // "Hits" records apart, and a random group's sound from the named sound that shares its name.
    std::vector<std::string> playing() {
        std::vector<std::string> out;
        for (auto* s : audio->playing()) out.push_back(s->object().name());
        return out;
    }
    using Names = std::vector<std::string>;
};

TEST_F(AudioTest, EveryRecordGetsASourceOnAChildNamedByGroupIndexAndName) {
    start();
    // The prefix tells the group: "Sound_" for the named list, "Sound1_" for the hit group,
    // "Sound2_" for both the win and the bullet group. Those last two each have an index 0, so
    // only the record's name keeps "Sound2_0_YouWin" and "Sound2_0_Falling" apart.
    for (const char* child : {"Sound_0_Hits", "Sound_1_Hits", "Sound_2_MainMenu", "Sound_3_YouWin", "Sound1_0_Pits",
                              "Sound2_0_YouWin", "Sound2_0_Falling"})
        EXPECT_NE(source(child), nullptr) << child;
    // Index 2 is the one record that sets "loop", so a true value here must have come from the
    // scene text.
    eng::AudioSource* music = source("Sound_2_MainMenu");
    EXPECT_TRUE(music->loop);
    EXPECT_EQ(music->output, audio_manager().sounds[2].mixer);
    EXPECT_EQ(music->clip, audio_manager().sounds[2].clip);
}

TEST_F(AudioTest, NamesMatchExactlyAndOnlyTheFirstOfTwoRecordsPlaysOrStops) {
    start();
    // Near misses: wrong case, a trailing space, the empty name and an unknown one. The frame
    // after them gives a wrongly started sound the chance to show up in the list.
    for (const char* miss : {"hits", "HITS", "Hits ", "", "Nope"}) audio_manager().PlaySound(miss);
    frames(1);
    EXPECT_EQ(playing(), Names{});

    audio_manager().PlaySound("Hits");
    frames(1);
    EXPECT_EQ(playing(), Names{"Sound_0_Hits"});
    eng::AudioSource* first = source("Sound_0_Hits");
    // Only the first record has these numbers; the second "Hits" has volume 0.3 and no pitch, so
    // mixing up the two would show here.
    EXPECT_FLOAT_EQ(first->volume, 0.9f);  // the record's volume and pitch, applied at the play
    EXPECT_FLOAT_EQ(first->pitch, 1.2f);

    audio_manager().PlaySound("MainMenu");
    // Stopping is as strict about case as playing: "hits" leaves the sound running, and the exact
    // name below ends it.
    audio_manager().StopSound("hits");
    frames(1);
    EXPECT_EQ(playing(), (Names{"Sound_0_Hits", "Sound_2_MainMenu"}));
    audio_manager().StopSound("Hits");
    frames(1);
    EXPECT_EQ(playing(), Names{"Sound_2_MainMenu"});
}

TEST_F(AudioTest, ARandomWinSoundIsNotStoppedByTheNamedOne) {
    start();
    // The win group holds a single record, so the random choice is certain. The same name also
    // stands in "sounds" as index 3, and StopSound reaches only that source, not the group's.
    audio_manager().PlayRandomWinSound();
    audio_manager().PlayRandomGameStartSound();  // an empty group: nothing
    audio_manager().StopSound("YouWin");
    frames(1);
    EXPECT_EQ(playing(), Names{"Sound2_0_YouWin"});
}

// One row of the level table: what is saved before the start, and the decibels expected on the
// mixer after it.
struct LevelCase {
    int sfx, music;  // saved levels; -1: not saved
    float sfx_db, music_db;
};

class MixerLevels : public AudioTest, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(MixerLevels, SavedLevelsSetTheExposedDecibelsAtStart) {
    const LevelCase& c = GetParam();
    // Saved before start(), since the manager applies the levels as it starts. A level of -1
    // writes no key at all, which is a different case from a saved 0.
    if (c.sfx != -1) store.set_int("Sfx", c.sfx);
    if (c.music != -1) store.set_int("Music", c.music);
    start();
    // No literal level in the table is 99, so a value left unwritten could not pass for a right
    // one there.
    float sfx = 99, music = 99;
    ASSERT_TRUE(audio_manager().mixer->get_float("Sfx", &sfx));
    ASSERT_TRUE(audio_manager().mixer->get_float("Music", &music));
    EXPECT_FLOAT_EQ(sfx, c.sfx_db);
    EXPECT_FLOAT_EQ(music, c.music_db);
}

// Each step is worth 25 dB up from -80: level 1 gives -80 + 25 = -55, level 2 gives -30, level 3
// gives -5. A key that was not saved counts like level 3. INT_MAX times 25 does not fit an int, so
// the last row needs the result held to the mixer's range instead of wrapping round.
INSTANTIATE_TEST_SUITE_P(Cases, MixerLevels,
                         ::testing::Values(LevelCase{-1, -1, -5, -5}, LevelCase{0, 0, -80, -80},
                                           LevelCase{1, 2, -55, -30}, LevelCase{3, -1, -5, -5},
                                           // A damaged save: no overflow, the mixer's own limits.
                                           LevelCase{INT_MAX, INT_MIN + 1, eng::AudioMixer::kMaxDb,
                                                     eng::AudioMixer::kSilenceDb}));

TEST_F(AudioTest, ASecondManagerLeavesWithItsObjectAndTheFirstKeepsPlaying) {
    start();
    // Kept from before the load, so that the check below compares the very same object and not
    // just the presence of some manager.
    AudioManager* first = &audio_manager();
    audio_manager().PlaySound("MainMenu");
    scenes->load_scene(1);
    frames(3);
    ASSERT_EQ(active_scene(), 1);
    EXPECT_EQ(AudioManager::instance.get(), first);
    EXPECT_EQ(engine.find_objects_of_type<AudioManager>().size(), 1u);
    EXPECT_EQ(playing(), Names{"Sound_2_MainMenu"});
    // The surviving manager has its tune at index 2, so a source at index 0 with this name could
    // only have come from the second scene's record.
    EXPECT_EQ(source("Sound_0_MainMenu"), nullptr);  // the copy never made sources
}

// The record is raw scene text pasted into the list, and it doubles as the printed name of the
// case when a test fails.
struct RecordCase {
    const char* record;  // the second record of "sounds"
    const char* said;
    friend void PrintTo(const RecordCase& c, std::ostream* os) { *os << c.record; }
};

class ForgottenAsset : public AudioTest, public ::testing::WithParamInterface<RecordCase> {};

// A record that forgets its clip or its group stops the load with the place named.
TEST_P(ForgottenAsset, ARecordWithoutItsClipOrGroupIsAContentErrorNamingThePlace) {
    // Boots by hand because start() demands a boot that succeeds, and this one has to be refused.
    register_frontend_types(eng::Registry::global());
    ASSERT_FALSE(boot({std::string(R"({"name": "Launch", "objects": [{"name": "Audio", "components": [{"type": "AudioManager",
        "sounds": [{"name": "Hits", "clip": "audio/Hits.json", "mixer": "audio/mixer/Sfx.json"}, )") +
                       GetParam().record + "]}]}]}"}));
    auto errors = eng::log().texts(eng::LogChannel::Error);
    ASSERT_EQ(errors.size(), 1u);
    // The path counts from zero, so ".../sounds/1" is the second record. The good record in front
    // of it proves that the index is the real position and not a fixed 0.
    EXPECT_NE(errors[0].find("/objects/0/components/0/sounds/1"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(GetParam().said), std::string::npos) << errors[0];
}

// A "mixer" that is null and one that is left out must give the same message.
INSTANTIATE_TEST_SUITE_P(
    Cases, ForgottenAsset,
    ::testing::Values(RecordCase{R"({"name": "Pits", "mixer": "audio/mixer/Sfx.json"})", R"(a "clip" for the sound "Pits")"},
                      RecordCase{R"({"name": "Pits", "clip": "audio/Pits.json", "mixer": null})",
                                 R"(a "mixer" group for the sound "Pits")"},
                      RecordCase{R"({"name": "Pits", "clip": "audio/Pits.json"})",
                                 R"(a "mixer" group for the sound "Pits")"}));

// A manager without its mixer says so once, and its sounds still play.
TEST_F(AudioTest, AManagerWithoutAMixerSaysSoOnceAndStillPlays) {
    register_frontend_types(eng::Registry::global());
    ASSERT_TRUE(boot({kMenu}));
    // Several frames, so that a message repeated on every frame would make the list longer than
    // one line.
    frames(3);
    EXPECT_EQ(eng::log().texts(eng::LogChannel::Error),
              std::vector<std::string>{"AudioManager on \"Audio\": \"mixer\" is not set, so the saved music and effect levels are not "
                    "applied; set it in the scene."});
    audio_manager().PlaySound("MainMenu");
    EXPECT_EQ(playing(), std::vector<std::string>{"Sound_0_MainMenu"});
}

}  // namespace
