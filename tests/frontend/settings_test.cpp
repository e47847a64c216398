// The settings panel through a small scene of its own: the switches and their
// decibels and saved keys, the stepped levels and theirs, the quality level
// handed to the device (clamped to the buttons and the engine's levels), the
// panel that hides itself after its first frame, the click with no source to
// play it, and the button that opens and closes a panel.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "frontend/register_frontend.h"
#include "frontend/settings_btn.h"
#include "frontend/settings_manager.h"
#include "frontend/settings_menu.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/mixer.h"
#include "platform/render/quality_levels.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "tests/support/game_fixture.h"

using namespace rumble;

namespace {

constexpr int kAbsent = INT_MIN;

struct PanelShape {
    int quality_buttons = 4;
    bool source = true;
    bool turn_off = false;
};

std::string panel_scene(const PanelShape& shape) {
    std::string quality, children;
    auto child = [&](const std::string& name, const std::string& component) {
        children += (children.empty() ? "" : ",\n") + std::string(R"({"name": ")") + name +
                    R"(", "components": [)" + component + "]}";
    };
    for (const char* n : {"SfxOn", "SfxOff", "MusicOn", "MusicOff"}) child(n, R"({"type": "Image"})");
    for (int q = 0; q < shape.quality_buttons; ++q) {
        child("Q" + std::to_string(q), R"({"type": "Image"})");
        quality += (q ? ", " : "") + std::string("\"Panel/Q") + std::to_string(q) + "\"";
    }
    for (const char* n : {"SfxSlider", "MusicSlider", "GraphicsSlider"})
        child(n, R"({"type": "Slider", "max_value": 3, "whole_numbers": true})");
    child("Gear", R"({"type": "Image"}, {"type": "SettingsBtn", "_panel": "Other",
        "_closeBtnSprite": "ui/sprites/Circle.json", "_settingBtnSprite": "ui/sprites/Star.json",
        "_btnImage": "Panel/Gear"})");
    const std::string source = shape.source ? R"({"type": "AudioSource", "output": "audio/mixer/Sfx.json"},)" : "";
    return std::string(R"({"name": "Settings", "objects": [
  {"name": "Panel", "components": [{"type": "CanvasGroup", "alpha": 0.5, "blocks_raycasts": false,
                                    "interactable": )") +
           (shape.turn_off ? "false" : "true") + "}, " + source + R"(
    {"type": "SettingsManager", "_OnBtnSprite": "ui/sprites/SettingOn.json",
     "_OffBtnSprite": "ui/sprites/SettingOff.json", "sfxImage": ["Panel/SfxOn", "Panel/SfxOff"],
     "musicImage": ["Panel/MusicOn", "Panel/MusicOff"], "QualityImage": [)" +
           quality + R"(], "_mixer": "audio/mixer/GameMixer.json", "_ac": "audio/Btn1Sound.json",
     "_cg": "Panel", "turnOff": )" +
           (shape.turn_off ? "true" : "false") + R"(},
    {"type": "SettingsMenu", "m_Audio": "audio/mixer/GameMixer.json", "SfxSlider": "Panel/SfxSlider",
     "MusicSlider": "Panel/MusicSlider", "GraphicsSlider": "Panel/GraphicsSlider"}],
   "children": [)" +
           children + R"(]},
  {"name": "Other", "active": false}
]})";
}

struct SettingsTest : ::testing::Test, test::GameFixture {
    void start(const PanelShape& shape = {}) {
        register_frontend_types(eng::Registry::global());
        ASSERT_TRUE(boot({panel_scene(shape)}));
        frames(1);
    }
    eng::Object& at(const std::string& path) { return *engine.find(path); }
    SettingsManager& panel() { return *at("Panel").get_component<SettingsManager>(); }
    SettingsMenu& menu() { return *at("Panel").get_component<SettingsMenu>(); }
    eng::Slider& slider(const std::string& name) { return *at("Panel/" + name).get_component<eng::Slider>(); }
    float db(const char* parameter) {
        float v = 999;
        EXPECT_TRUE(panel()._mixer->get_float(parameter, &v)) << parameter;
        return v;
    }
    // Which of the images shows the chosen picture: -1 none, -2 more than one.
    int lit(const std::vector<eng::Ref<eng::Image>>& images) {
        int found = -1;
        for (std::size_t i = 0; i < images.size(); ++i)
            if (images[i]->sprite && images[i]->sprite == panel()._OnBtnSprite)
                found = found == -1 ? static_cast<int>(i) : -2;
        return found;
    }
    int saved(const char* key) { return store.get_int(key, kAbsent); }
    void save(const char* key, int value) {
        if (value != kAbsent) store.set_int(key, value);
    }
    int lines_with(eng::LogChannel channel, const std::string& part) {
        auto t = eng::log().texts(channel);
        return static_cast<int>(std::ranges::count_if(t, [&](const std::string& l) { return l.find(part) != l.npos; }));
    }
};

// Each switch on its own key: on/off as 0 dB / -80 dB on its exposed
// parameter, the lit half, the saved 1/0 and the line a press logs. The
// levels under "Sfx" and "Music" are never touched by a switch.
struct SwitchCase {
    const char* what;
    int saved;    // the switch's key before the panel opens
    int presses;  // of the switch
    float db;
    int saved_after, lit;
    const char* said;  // the last press's line, after "SFX: " or "Music: "
    friend void PrintTo(const SwitchCase& c, std::ostream* os) { *os << c.what; }
};
struct Switch {
    const char *key, *parameter, *prefix, *level_key;
    bool music;
    friend void PrintTo(const Switch& s, std::ostream* os) { *os << s.key; }
};

class Switches : public SettingsTest, public ::testing::WithParamInterface<std::tuple<Switch, SwitchCase>> {};

TEST_P(Switches, EachSwitchHasItsOwnKeyAndDecibelsAndFlipsOnEveryPress) {
    const auto& [s, c] = GetParam();
    save(s.key, c.saved);
    store.set_int(s.level_key, 1);  // a level the slider menu saved
    start();
    for (int i = 0; i < c.presses; ++i) s.music ? panel().SwithcMusic() : panel().SwithcSFX();
    EXPECT_FLOAT_EQ(db(s.parameter), c.db);
    EXPECT_EQ(saved(s.key), c.saved_after);
    EXPECT_EQ(lit(s.music ? panel().musicImage : panel().sfxImage), c.lit);
    EXPECT_EQ(lines_with(eng::LogChannel::Info, s.prefix), c.presses);
    if (c.said) {
        auto said = infos();
        auto last = std::find_if(said.rbegin(), said.rend(), [&](const std::string& l) { return l.starts_with(s.prefix); });
        ASSERT_NE(last, said.rend());
        EXPECT_EQ(*last, std::string(s.prefix) + c.said);
    }
    EXPECT_EQ(saved(s.level_key), 1) << "the level stays the slider menu's";
    EXPECT_FLOAT_EQ(db(s.level_key), -35) << "and so does the mixer's level parameter";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Switches,
    ::testing::Combine(::testing::Values(Switch{"SfxOn", "SfxVolume", "SFX: ", "Sfx", false},
                                         Switch{"MusicOn", "MusicVolume", "Music: ", "Music", true}),
                       ::testing::Values(SwitchCase{"nothing saved: on", kAbsent, 0, 0, 1, 0, nullptr},
                                         SwitchCase{"saved off", 0, 0, -80, 0, 1, nullptr},
                                         SwitchCase{"on, pressed", 1, 1, -80, 0, 1, "False"},
                                         SwitchCase{"off, pressed", 0, 1, 0, 1, 0, "True"},
                                         SwitchCase{"on, pressed twice", 1, 2, 0, 1, 0, "True"},
                                         // Not written by the game: reads as on, so a press turns it off.
                                         SwitchCase{"hand-edited 2", 2, 1, -80, 0, 1, "False"})));

// The stepped levels: read (missing: 2), shown, written back and put on the
// mixer as level × 25 − 60 dB; a step stays within 0..3 and still writes.
struct LevelCase {
    const char* what;
    int saved;
    int step;  // 0: the panel only opens
    int level;
    float db;  // the mixer keeps its own limits (-80..+20)
    friend void PrintTo(const LevelCase& c, std::ostream* os) { *os << c.what; }
};
struct Level {
    const char *key, *parameter;
    void (SettingsMenu::*step)(int);
    int SettingsMenu::*field;
    eng::Ref<eng::Slider> SettingsMenu::*slider;
    friend void PrintTo(const Level& l, std::ostream* os) { *os << l.key; }
};

class Levels : public SettingsTest, public ::testing::WithParamInterface<std::tuple<Level, LevelCase>> {};

TEST_P(Levels, AStepMovesTheLevelWithinItsRangeAndTheMixerFollows) {
    const auto& [l, c] = GetParam();
    save(l.key, c.saved);
    start();
    if (c.step) (menu().*l.step)(c.step);
    EXPECT_EQ(menu().*l.field, c.level);
    EXPECT_EQ(saved(l.key), c.level);
    EXPECT_FLOAT_EQ((menu().*l.slider)->value(), static_cast<float>(std::clamp(c.level, 0, 3)));
    if (l.parameter) {
        EXPECT_FLOAT_EQ(db(l.parameter), c.db);
    } else {
        EXPECT_EQ(eng::device().quality_level(), 2) << "the graphics level is this menu's own";
    }
    if (l.step == &SettingsMenu::Music && c.step) {
        EXPECT_EQ(infos().back(), "Music" + std::to_string(c.level));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Levels,
    ::testing::Combine(
        ::testing::Values(Level{"Sfx", "Sfx", &SettingsMenu::Sfx, &SettingsMenu::sfx, &SettingsMenu::SfxSlider},
                          Level{"Music", "Music", &SettingsMenu::Music, &SettingsMenu::music,
                                &SettingsMenu::MusicSlider},
                          Level{"GraphicsLevel", nullptr, &SettingsMenu::Set_Graphics, &SettingsMenu::GraphicsLevel,
                                &SettingsMenu::GraphicsSlider}),
        ::testing::Values(LevelCase{"nothing saved", kAbsent, 0, 2, -10}, LevelCase{"0", 0, 0, 0, -60},
                          LevelCase{"1", 1, 0, 1, -35}, LevelCase{"3", 3, 0, 3, 15},
                          LevelCase{"3 up", 3, 1, 3, 15}, LevelCase{"2 down", 2, -1, 1, -35},
                          LevelCase{"0 down", 0, -1, 0, -60}, LevelCase{"1 up two", 1, 2, 3, 15},
                          // A damaged save: shown and applied as read, until a step.
                          LevelCase{"7 as read", 7, 0, 7, eng::AudioMixer::kMaxDb},
                          LevelCase{"7 down", 7, -1, 3, 15},
                          LevelCase{"the int limit up", INT_MAX, 1, 3, 15},
                          LevelCase{"below the int limit down", INT_MIN + 1, -1, 0, -60})));

// The player may drag a slider as well as step it: the level follows the
// drag to the whole step it lands on.
TEST_F(SettingsTest, DraggingASliderMovesItsLevelAsTheStepsDo) {
    start();
    struct Drag {
        float to;
        int level;
        float db;
    };
    for (const Drag& d : {Drag{0, 0, -60}, Drag{2.6f, 3, 15}, Drag{1.2f, 1, -35}}) {
        ASSERT_TRUE(slider("SfxSlider").drag_to(d.to));
        EXPECT_EQ(menu().sfx, d.level) << d.to;
        EXPECT_EQ(saved("Sfx"), d.level);
        EXPECT_FLOAT_EQ(db("Sfx"), d.db);
    }
    ASSERT_TRUE(slider("MusicSlider").drag_to(0));
    EXPECT_EQ(infos().back(), "Music0");
    // A panel switched off hears no drags.
    at("Panel").set_active(false);
    slider("SfxSlider").drag_to(3);
    EXPECT_EQ(saved("Sfx"), 1);
}

// The quality level goes to the device (whose window draws by it) and the
// save; a level past the last button or the engine's last level is the last.
struct QualityCase {
    const char* what;
    int saved;
    int buttons;
    int press;  // kAbsent: none
    int level;  // on the device, saved and lit
    friend void PrintTo(const QualityCase& c, std::ostream* os) { *os << c.what; }
};

class Quality : public SettingsTest, public ::testing::WithParamInterface<QualityCase> {};

TEST_P(Quality, TheLevelReachesTheDeviceAndTheSaveWithinTheButtonsAndTheEnginesLevels) {
    const QualityCase& c = GetParam();
    ASSERT_EQ(eng::quality_level_count(), 4);
    save("Quality", c.saved);
    start({.quality_buttons = c.buttons});
    if (c.press != kAbsent) panel().SetQuality(c.press);
    EXPECT_EQ(eng::device().quality_level(), c.level);
    EXPECT_EQ(saved("Quality"), c.level);
    EXPECT_EQ(lit(panel().QualityImage), c.buttons ? c.level : -1);
}

INSTANTIATE_TEST_SUITE_P(Cases, Quality,
                         ::testing::Values(QualityCase{"nothing saved", kAbsent, 4, kAbsent, 2},
                                           QualityCase{"0", 0, 4, kAbsent, 0}, QualityCase{"3", 3, 4, kAbsent, 3},
                                           QualityCase{"pressed 1", 3, 4, 1, 1},
                                           QualityCase{"7: the last", 7, 4, kAbsent, 3},
                                           QualityCase{"below 0", -2, 4, kAbsent, 0},
                                           QualityCase{"past the buttons", 3, 2, kAbsent, 1},
                                           QualityCase{"pressed past them", 0, 2, 3, 1},
                                           QualityCase{"no buttons: the engine's levels", 9, 0, kAbsent, 3},
                                           QualityCase{"pressed past the engine's", 2, 4, INT_MAX, 3}));

// The panel opening again (every scene that holds it) applies what was saved.
TEST_F(SettingsTest, OpeningThePanelAgainAppliesTheSavedChoices) {
    start();
    panel().SetQuality(0);
    panel().SwithcSFX();
    menu().Music(-2);
    eng::device().set_quality_level(3);
    panel()._mixer->set_float("SfxVolume", 0);
    panel()._mixer->set_float("Music", 0);
    at("Panel").set_active(false);
    at("Panel").set_active(true);
    EXPECT_EQ(eng::device().quality_level(), 0);
    EXPECT_FLOAT_EQ(db("SfxVolume"), -80);
    EXPECT_FLOAT_EQ(db("Music"), -60);
}

TEST_F(SettingsTest, TurnedOffThePanelHidesAfterItsFirstFrameAndShowsWholeWhenOpened) {
    store.set_int("Quality", 1);
    start({.turn_off = true});
    EXPECT_FALSE(at("Panel").active_self());
    EXPECT_EQ(eng::device().quality_level(), 1) << "its choices applied before it went";
    auto* group = at("Panel").get_component<eng::CanvasGroup>();
    EXPECT_EQ(group->alpha, 1.0f);
    EXPECT_TRUE(group->interactable);
    EXPECT_TRUE(group->blocks_raycasts);
}

TEST_F(SettingsTest, WithoutTurnOffThePanelStaysAsItIs) {
    start();
    frames(2);
    EXPECT_TRUE(at("Panel").active_self());
    EXPECT_EQ(at("Panel").get_component<eng::CanvasGroup>()->alpha, 0.5f);
}

// The music choice plays the panel's click through the source on its object;
// a panel without one is said once (it is applied at every scene) and the
// switch goes on working.
TEST_F(SettingsTest, TheMusicChoicePlaysTheClickThroughThePanelsSource) {
    start();
    EXPECT_TRUE(at("Panel").get_component<eng::AudioSource>()->is_playing());
    EXPECT_EQ(lines_with(eng::LogChannel::Warning, "no AudioSource"), 0);
}

TEST_F(SettingsTest, WithoutASourceTheClickIsSaidOnceAndSkipped) {
    start({.source = false});
    panel().SwithcMusic();
    panel().SwithcMusic();
    EXPECT_FLOAT_EQ(db("MusicVolume"), 0);
    EXPECT_EQ(saved("MusicOn"), 1);
    EXPECT_EQ(lines_with(eng::LogChannel::Warning, "no AudioSource"), 1);
}

TEST_F(SettingsTest, TwoPressesOfTheSettingsButtonOpenAndCloseItsPanelAndEndOnTheSettingsPicture) {
    start();
    auto& button = *at("Panel/Gear").get_component<SettingsBtn>();
    auto& picture = *at("Panel/Gear").get_component<eng::Image>();
    EXPECT_FALSE(button.isPanelActive);
    button.OnSettingsBtn();
    EXPECT_TRUE(at("Other").active_self());
    EXPECT_EQ(picture.sprite, button._closeBtnSprite);
    button.OnSettingsBtn();
    EXPECT_FALSE(at("Other").active_self());
    EXPECT_EQ(picture.sprite, button._settingBtnSprite);
}

}  // namespace
