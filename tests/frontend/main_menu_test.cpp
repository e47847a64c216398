// The shipped main menu through the whole game: the tutorial pointer, the
// time scale, the daily reward box, the character screen and the stand, the
// settings panel, the store links, the button sounds and Escape.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "economy/player_sel_manager.h"
#include "frontend/main_manager.h"
#include "progression/store_link.h"
#include "platform/clock/clock.h"
#include "platform/device/device.h"
#include "platform/input/input_system.h"
#include "platform/ui/canvas.h"
#include "progression/saved_keys.h"
#include "tests/support/daily_gift.h"
#include "tests/support/menus_fixture.h"

using namespace rumble;

namespace {

// Plays the shipped menu headless through its buttons and keys, and checks the panels shown, the
// sounds playing, the saved choices and the log. A test that needs a particular save writes it
// between boot() and until_scene(1), so that the menu finds it on entry; the others go through
// boot_to_menu(). Buttons are pressed by their canvas path, and since one test often presses
// several in turn, each step starts from the state the last one left.
struct MainMenuTest : ::testing::Test, test::MenusFixture {
    MainManager& menu() { return *MainManager::Instance; }
    bool hears(const std::string& sound) { return std::ranges::count(playing(), sound) > 0; }
    void escape() {
        eng::input().key_event(eng::Key::Escape, true);
        frames(1);
        // The release gets a frame of its own, so that the next escape() is a new press and not a
        // key still held down.
        eng::input().key_event(eng::Key::Escape, false);
        frames(1);
    }
};

TEST_F(MainMenuTest, TheTutorialPointsAtPlayUntilALevelIsWonAndEveryButtonWorksEitherWay) {
    for (bool won : {false, true}) {
        SCOPED_TRACE(won ? "a level won" : "a fresh install");
        // Each round starts a game of its own, so neither reads what the other left behind.
        new_game();
        ASSERT_TRUE(game->boot());
        if (won) saved::TutorialDone().set(1);
        ASSERT_TRUE(until_scene(1));
        EXPECT_EQ(shown("Canvas/MainMenuPanel/StartImg"), !won);
        for (const char* b : {"PlayBtn", "CharacterBtn", "SettingsBtn", "DailyRewardBtn", "RateBtn", "MoreGamesBtn"})
            EXPECT_TRUE(pressable(std::string("Canvas/MainMenuPanel/") + b)) << b;
        EXPECT_TRUE(hears("MainMenu"));
        EXPECT_FALSE(hears("Game"));
    }
}

TEST_F(MainMenuTest, TheMenuRunsAtFullSpeedWhateverTheTimeScaleWas) {
    boot_to_menu();
    to_selection();
    // Stopped while another scene is up: the 1 read at the end can then only come from entering
    // the menu.
    engine().set_time_scale(0);
    eng::SceneManager::current().load_scene(1);
    frames(1);
    ASSERT_EQ(scene(), 1);
    EXPECT_EQ(engine().time().time_scale, 1.0f);
}

TEST_F(MainMenuTest, TheDailyRewardBoxOpensOnEntryWithAGiftWaitingAndItsButtonShowsItWhenNot) {
    ASSERT_TRUE(game->boot());
    ASSERT_TRUE(until_scene(1));
    EXPECT_TRUE(shown("Canvas/DailyRewardBox")) << "a fresh save: the first day's gift waits";

    new_game();
    ASSERT_TRUE(game->boot());
    // Claimed a minute ago: nothing to claim on entry.
    saved::lastReward().set(0);
    // The time is saved as text, so it has to be written with eng::date_pattern, from the engine's
    // clock.
    saved::lastRewardTime().set(eng::clock().now().add_minutes(-1).format(eng::date_pattern));
    ASSERT_TRUE(until_scene(1));
    EXPECT_FALSE(shown("Canvas/DailyRewardBox"));
    // The button opens the box even with nothing to claim; only the opening on entry depends on a
    // waiting gift.
    ASSERT_TRUE(press("Canvas/MainMenuPanel/DailyRewardBtn"));
    EXPECT_TRUE(shown("Canvas/DailyRewardBox"));
    EXPECT_TRUE(hears("Btn2Sound"));
    escape();
    EXPECT_FALSE(shown("Canvas/DailyRewardBox")) << "Escape closes it";
}

// The character screen hides the props round the stand and asks for an
// interstitial each time; Back (or Escape) brings back the saved character
// and the props.
TEST_F(MainMenuTest, TheCharacterScreenComesAndGoesWithTheSavedCharacterOnTheStand) {
    ASSERT_TRUE(game->boot());
    saved::SelectedPlayer().set(5);
    test::daily_gift_claimed();  // the box would lie over the menu, and Escape close it first
    ASSERT_TRUE(until_scene(1));
    PlayerSelManager& roster = *PlayerSelManager::Instance;
    ASSERT_TRUE(roster.CurrentPlayer);
    EXPECT_EQ(roster.CurrentPlayer->name(), "Woody") << "the saved choice, character 5";
    EXPECT_EQ(roster.CurrentPlayer->parent(), &at("Stand/Top"));
    // Without ads to show, each request says the interstitial is not ready.
    auto asked = [&] { return std::ranges::count(log, std::string("Interstitial ad is not ready yet.")); };
    // Round 0 leaves by the Back button and round 1 by Escape. The second round also shows that
    // the screen opens again after it was closed.
    for (int round = 0; round < 2; ++round) {
        // Counted afresh each round, because the log keeps the earlier requests: the press must
        // add exactly one.
        const auto before = asked();
        ASSERT_TRUE(press("Canvas/MainMenuPanel/CharacterBtn"));
        EXPECT_TRUE(hears("Btn3Sound"));
        EXPECT_EQ(asked(), before + 1) << "an interstitial is asked for every time";
        EXPECT_TRUE(shown("Canvas/PlayerselectionPanel"));
        EXPECT_FALSE(shown("Canvas/MainMenuPanel"));
        EXPECT_FALSE(shown("Props"));
        // Changes the browsed number but not the saved key, which stays 5. Woody on the stand
        // afterwards shows that the way back reads the save.
        PlayerSelManager::SelectedPlayerNum = 2;  // another one browsed
        if (round == 0) {
            ASSERT_TRUE(press("Canvas/PlayerselectionPanel/BackBtn"));
        } else {
            escape();
        }
        frames(1);
        EXPECT_TRUE(shown("Canvas/MainMenuPanel"));
        EXPECT_TRUE(shown("Props")) << "the props come back";
        ASSERT_TRUE(roster.CurrentPlayer);
        EXPECT_EQ(roster.CurrentPlayer->name(), "Woody");
    }
}

TEST_F(MainMenuTest, TheCharacterTurnsOnItsStand) {
    boot_to_menu();
    eng::Object& model = *PlayerSelManager::Instance->CurrentPlayer;
    // A copy, not a reference, so the later turn can't change it.
    const eng::Vec3 before = model.transform().forward();
    frames(60);
    const eng::Vec3 after = model.transform().forward();
    // The dot product of two unit vectors is the cosine of the angle between them: below 0.95
    // means a turn of more than about 18 degrees. A turn close to a full circle would read as no
    // turn.
    EXPECT_LT(glm::dot(before, after), 0.95f) << "a second turns it by degreesPerSecond";
    EXPECT_NEAR(after.y, 0.0f, 1e-4f) << "about its up axis";
}

TEST_F(MainMenuTest, SettingsFadeInThroughTheirCanvasGroupAndCloseWithBackOrEscape) {
    boot_to_menu();
    auto& group = component<eng::CanvasGroup>("Canvas/SettingsPanel");
    // Closed means both invisible and open to presses. With alpha 0 alone, the unseen panel would
    // still catch the clicks meant for the menu under it.
    EXPECT_EQ(group.alpha, 0.0f);
    EXPECT_FALSE(group.blocks_raycasts);
    for (bool by_escape : {false, true}) {
        ASSERT_TRUE(press("Canvas/MainMenuPanel/SettingsBtn"));
        EXPECT_EQ(group.alpha, 1.0f);
        EXPECT_TRUE(group.blocks_raycasts);
        EXPECT_TRUE(hears("Back"));
        EXPECT_TRUE(hears("Btn3Sound"));
        if (by_escape) {
            escape();
        } else {
            ASSERT_TRUE(press("Canvas/SettingsPanel/Box/CloseBtn"));
        }
        EXPECT_EQ(group.alpha, 0.0f);
        EXPECT_FALSE(group.blocks_raycasts);
    }
}

TEST_F(MainMenuTest, RateAndMoreGamesOpenTheStorePageWithTheGamesIdentifierAndPlayLoadsTheSelection) {
    boot_to_menu();
    const std::string url = menu().StorePageUrl();
    // The "?id=" form holds for an address without a query of its own; the StoreLink test covers
    // the others.
    EXPECT_EQ(url, menu().storePageAddress + "?id=" + url_encoded(eng::device().application_identifier()));
    for (const char* b : {"RateBtn", "MoreGamesBtn"}) {
        // Both buttons log the same line, so without clearing, the first one's would pass for the
        // second's.
        log.clear();
        ASSERT_TRUE(press(std::string("Canvas/MainMenuPanel/") + b));
        EXPECT_TRUE(logged("device: open URL " + url)) << b << ": headless, logged and never opened";
    }
    // Play comes last because it leaves the menu.
    ASSERT_TRUE(press("Canvas/MainMenuPanel/PlayBtn"));
    EXPECT_TRUE(hears("Btn2Sound"));
    EXPECT_TRUE(shown("Canvas/LoadingPanel"));
    EXPECT_TRUE(until_scene(2));
}

TEST(StoreLink, TheIdentifierIsEncodedIntoTheQueryAndOnlyWebAddressesAreTaken) {
    struct Url {
        const char *page, *id, *url;
    };
    // The id is joined with "?" to a plain address, with "&" to one that has a query, and with
    // nothing when the address ends in "?". Its reserved characters are encoded, so the "&" in "a
    // b&c=d" can't start a second parameter, and the two UTF-8 bytes of one letter become %C3%A9.
    for (const Url& c : {Url{"https://store.example/details", "org.rumble.game", "https://store.example/details?id=org.rumble.game"},
                         Url{"https://store.example/details?hl=en", "a b&c=d", "https://store.example/details?hl=en&id=a%20b%26c%3Dd"},
                         Url{"http://store.example/d?", "x/y#z\xC3\xA9", "http://store.example/d?id=x%2Fy%23z%C3%A9"}})
        EXPECT_EQ(store_page_url(c.page, c.id), c.url) << c.page;
    struct Page {
        const char* address;
        bool taken;
    };
    // Only http and https pass, and not with a space or a fragment: an id added after "#top" would
    // belong to the fragment, which a browser doesn't send to the server.
    for (const Page& c : {Page{"https://store.example/details", true}, Page{"http://store.example/details", true},
                          Page{"ftp://store.example/details", false}, Page{"javascript:alert(1)", false},
                          Page{"file:///etc/passwd", false}, Page{"", false}, Page{"https://store.example/a b", false},
                          Page{"https://store.example/#top", false}, Page{"store.example/details", false}})
        EXPECT_EQ(is_store_page_address(c.address), c.taken) << c.address;
}

}  // namespace
