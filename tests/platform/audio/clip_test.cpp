// Clip recipes: every sound the game plays by name has a clip of its own in
// content/audio that renders to something audible and sounds like its name;
// bad recipes are content errors.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "platform/audio/clip.h"
#include "platform/audio/wav.h"
#include "tests/platform/audio/fixture.h"

using namespace eng;

namespace {

const char* kSoundNames[] = {"MainMenu",  "Game",       "Btn1Sound", "Btn2Sound", "Btn3Sound", "Back",
                             "Purchased", "Buywarning", "StarVoice", "StarVoice2", "NextBtn",  "YouLose",
                             "YouWin",    "Falling",    "Hits",      "Pits"};

// Pitch by zero crossings over [from, to) seconds: enough for tonal clips.
float pitch_hz(const std::vector<float>& s, float from, float to) {
    auto a = static_cast<std::size_t>(from * AudioClip::kSampleRate);
    auto b = std::min(s.size(), static_cast<std::size_t>(to * AudioClip::kSampleRate));
    int crossings = 0;
    for (std::size_t i = a + 1; i < b; ++i)
        if ((s[i - 1] < 0) != (s[i] < 0)) ++crossings;
    return crossings / 2.0f / (static_cast<float>(b - a) / AudioClip::kSampleRate);
}

}  // namespace

TEST(ClipRecipes, EverySoundNameHasAnAudibleClipOfItsOwn) {
    audiotest::Fixture f;
    std::map<std::string, std::shared_ptr<const AudioClip>> clips;
    const char* dump = std::getenv("RUMBLE_WAV_DIR");  // set it to listen to them
    for (const char* name : kSoundNames) {
        auto clip = f.content.load_asset<AudioClip>(std::string("audio/") + name + ".json");
        const auto& s = clip->samples();
        float peak = 0;
        for (float x : s) peak = std::max(peak, std::fabs(x));
        EXPECT_GT(peak, 0.1f) << name;
        EXPECT_LE(peak, 1.0f) << name;
        EXPECT_GT(audiotest::rms(s), 0.01f) << name;
        for (auto& [other, c] : clips) EXPECT_NE(c->samples(), s) << name << " sounds like " << other;
        if (dump) write_wav(std::filesystem::path(dump) / (std::string(name) + ".wav"), s, AudioClip::kSampleRate);
        clips[name] = clip;
    }

    // A punch is a short, low thud; button sounds are shorter than a second.
    EXPECT_LT(clips["Hits"]->length(), 0.3f);
    EXPECT_LT(pitch_hz(clips["Hits"]->samples(), 0.04f, 0.16f), 200);
    for (const char* b : {"Btn1Sound", "Btn2Sound", "Btn3Sound", "Back", "Pits"}) EXPECT_LT(clips[b]->length(), 0.6f) << b;
    // The win fanfare is longer and climbs; the lose tune and the fall go down.
    const auto& win = clips["YouWin"]->samples();
    EXPECT_GT(clips["YouWin"]->length(), 1.5f);
    EXPECT_GT(pitch_hz(win, 0.0f, 0.18f) * 1.6f, 0);
    EXPECT_GT(pitch_hz(win, 1.2f, 1.8f), pitch_hz(win, 0.0f, 0.18f) * 1.6f);
    const auto& lose = clips["YouLose"]->samples();
    EXPECT_LT(pitch_hz(lose, 2.0f, 3.0f), pitch_hz(lose, 0.05f, 0.5f));
    const auto& fall = clips["Falling"]->samples();
    EXPECT_LT(pitch_hz(fall, 0.8f, 1.0f), pitch_hz(fall, 0.05f, 0.25f) / 2);
    // The two tunes are long enough to loop under a menu or a match.
    EXPECT_GT(clips["MainMenu"]->length(), 6.0f);
    EXPECT_GT(clips["Game"]->length(), 6.0f);
}

TEST(ClipRecipes, TunesLoopOnASourceWithoutEnding) {
    audiotest::Fixture f;
    auto tune = f.content.load_asset<AudioClip>("audio/MainMenu.json");
    auto* s = f.source(tune, /*loop=*/true);
    s->play();
    f.engine.run_frames(static_cast<int>(tune->length() * 3 / 0.1f), 0.1f);
    EXPECT_TRUE(s->is_playing());
    // Seamless: the end runs into the start without a jump.
    const auto& x = tune->samples();
    EXPECT_LT(std::fabs(x.back() - x.front()), 0.2f);
}

TEST(ClipRecipes, NotesLayersAndEnvelopesRenderWhatTheySay) {
    EXPECT_FLOAT_EQ(note_frequency("A4"), 440);
    EXPECT_NEAR(note_frequency("C5"), 523.25f, 0.01f);
    EXPECT_NEAR(note_frequency("F#3"), note_frequency("Gb3"), 1e-3f);
    auto notes = parse_notes(" C4:0.5 r:1  E4 ");
    ASSERT_EQ(notes.size(), 3u);
    EXPECT_EQ(notes[1].frequency, 0);
    EXPECT_EQ(notes[2].beats, 1);

    AudioClip c;
    ClipLayer melody;
    melody.notes = "A4:1 r:1 A5:2";
    melody.tempo = 120;  // 0.5 s a beat: 2 s in all
    melody.envelope = {0.001f, 0.001f, 1, 0.001f};
    c.layers = {melody};
    const auto& s = c.samples();
    EXPECT_NEAR(c.length(), 2.0f, 0.01f);
    EXPECT_NEAR(pitch_hz(s, 0.05f, 0.4f), 440, 10);
    EXPECT_LT(audiotest::rms(s, 33075, 44100), 1e-4f) << "the rest is silent";
    EXPECT_NEAR(pitch_hz(s, 1.1f, 1.8f), 880, 15);

    Envelope e{0.1f, 0.1f, 0.5f, 0.2f};
    EXPECT_FLOAT_EQ(e.level(0.05f, 1), 0.5f);
    EXPECT_FLOAT_EQ(e.level(0.15f, 1), 0.75f);
    EXPECT_FLOAT_EQ(e.level(0.5f, 1), 0.5f);
    EXPECT_FLOAT_EQ(e.level(0.9f, 1), 0.25f);
    EXPECT_FLOAT_EQ(e.level(1.0f, 1), 0);
}

TEST(ClipRecipes, BadRecipesAreContentErrors) {
    const char* bad[] = {
        R"({"type": "AudioClip", "layers": []})",
        R"({"type": "AudioClip", "layers": [{"notes": "C5:1 H5:1"}]})",
        R"({"type": "AudioClip", "layers": [{"notes": "C5:x"}]})",
        R"({"type": "AudioClip", "layers": [{"notes": "C:1"}]})",
        R"({"type": "AudioClip", "layers": [{"duration": -1}]})",
        R"({"type": "AudioClip", "layers": [{"wave": "organ"}]})",
        R"({"type": "AudioClip", "layers": [{"envelope": {"sustain": 2}}]})",
        R"({"type": "AudioClip", "layers": [{"duration": 0.1, "volume": 1, "loudness": 3}]})",
        R"({"type": "AudioClip", "length": 1e9, "layers": [{"duration": 0.1}]})",
        R"({"type": "AudioMixerGroup", "group": "Music"})",
    };
    for (const char* text : bad) {
        audiotest::Fixture f;
        f.content.add_virtual_file("audio/bad.json", text);
        bool group = std::string(text).find("AudioMixerGroup") != std::string::npos;
        if (group)
            EXPECT_THROW(f.content.load_asset<AudioMixerGroup>("audio/bad.json"), ContentError) << text;
        else
            EXPECT_THROW(f.content.load_asset<AudioClip>("audio/bad.json"), ContentError) << text;
    }
}

// Loading a scene's clips synthesises nothing, and neither does playing them
// on the silent device of a headless run: a clip is rendered the first time its
// samples are mixed (here: the silent device capturing), and then only once.
TEST(ClipRecipes, AClipIsSynthesisedWhenFirstMixedNotWhenItLoadsOrPlaysSilently) {
    {
        audiotest::Fixture f;  // silent, not capturing: what a headless match runs on
        auto hit = f.content.load_asset<AudioClip>("audio/Hits.json");
        auto* s = f.source(hit);
        s->play();
        s->play_one_shot(hit, 1.0f);
        f.audio->advance(0.01);
        EXPECT_TRUE(s->is_playing());
        f.audio->advance(hit->length());
        EXPECT_FALSE(s->is_playing());  // it still ends on time
        EXPECT_FALSE(hit->rendered());
    }
    audiotest::Fixture f(/*capture=*/true);
    auto tune = f.content.load_asset<AudioClip>("audio/MainMenu.json");
    auto hit = f.content.load_asset<AudioClip>("audio/Hits.json");
    auto* s = f.source(tune);
    s->play();
    s->play_one_shot(hit, 1.0f);
    EXPECT_FALSE(tune->rendered());
    f.audio->advance(0.05);
    EXPECT_TRUE(tune->rendered());
    EXPECT_TRUE(hit->rendered());
    const float* first = tune->samples().data();
    s->play();
    f.audio->advance(0.05);
    EXPECT_EQ(tune->samples().data(), first);  // not rendered again
}

// A clip's length is known from its recipe before it is rendered, exactly the
// length its samples then have, for every clip the game ships.
TEST(ClipRecipes, TheLengthWorkedOutFromTheRecipeIsTheLengthOfTheSamples) {
    audiotest::Fixture f;
    int clips = 0;
    for (auto& e : std::filesystem::directory_iterator(audiotest::content_root() + "/audio")) {
        if (e.path().extension() != ".json") continue;
        auto clip = f.content.load_asset<AudioClip>("audio/" + e.path().filename().string());
        const std::size_t counted = clip->sample_count();
        ASSERT_FALSE(clip->rendered());
        EXPECT_EQ(counted, clip->samples().size()) << e.path().filename();
        EXPECT_GT(counted, 0u) << e.path().filename();
        ++clips;
    }
    EXPECT_GE(clips, 16);
}
