// The shipped main menu's roster, shop and profile through the whole game: the
// roster's rules make a progression (one fighter owned, the rest each opened
// one way, dearer or longer down each way, every level count reachable), the
// shop opens over the menu and closes with Back or Escape and its Play starts
// a match, and the fighter chosen on the character screen is saved and read back.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "economy/player_sel_manager.h"
#include "economy/player_status.h"
#include "platform/content/template.h"
#include "platform/input/input_system.h"
#include "progression/saved_keys.h"
#include "tests/support/menus_fixture.h"

using namespace rumble;

namespace {

struct RosterMenuTest : ::testing::Test, test::MenusFixture {
    void returning_player() {
        ASSERT_TRUE(game->boot());
        saved::firstTime().set(2);
        ASSERT_TRUE(until_scene(1));
    }
    void escape() {
        eng::input().key_event(eng::Key::Escape, true);
        frames(1);
        eng::input().key_event(eng::Key::Escape, false);
        frames(1);
    }
};

TEST_F(RosterMenuTest, TheRosterOwnsOneFighterAndOpensTheRestOneWayEachDearerDownEachWay) {
    returning_player();
    PlayerSelManager& roster = *PlayerSelManager::Instance;
    ASSERT_EQ(roster.roster_size(), 13);
    EXPECT_TRUE(PlayerSelManager::Owned(0));
    std::map<PlayerStatus::UnlockStates, std::vector<int>> needs;  // by rule: price, ads or levels, in roster order
    for (int n = 1; n < roster.roster_size(); ++n) {
        SCOPED_TRACE(roster._playersData[static_cast<std::size_t>(n)].name);
        EXPECT_FALSE(PlayerSelManager::Owned(n)) << "locked on a fresh install";
        eng::Object* model = eng::instantiate(*roster._playersData[static_cast<std::size_t>(n)]._Player);
        const PlayerStatus* status = model->get_component<PlayerStatus>();
        ASSERT_NE(status, nullptr);
        const int cost = roster._playersData[static_cast<std::size_t>(n)].cost;
        switch (status->CurrentUnlockState) {
            case PlayerStatus::UnlockStates::UnlockByCoins: needs[status->CurrentUnlockState].push_back(cost); break;
            case PlayerStatus::UnlockStates::UnlockWithAd:
                EXPECT_GT(cost, 0) << "an ad fighter can be bought too";
                needs[status->CurrentUnlockState].push_back(status->AdsToWatch);
                break;
            case PlayerStatus::UnlockStates::UnlockByLevles:
                // Map 0 has 40 levels: every count must be reachable.
                EXPECT_LE(status->LevelsToUnlock, 40);
                needs[status->CurrentUnlockState].push_back(status->LevelsToUnlock);
                break;
        }
        eng::destroy(model);
    }
    ASSERT_EQ(needs.size(), 3u) << "some for coins, some for ads, some by level progress";
    for (auto& [rule, values] : needs) {
        EXPECT_GE(values.size(), 3u);
        for (std::size_t i = 1; i < values.size(); ++i) EXPECT_GT(values[i], values[i - 1]) << int(rule);
        EXPECT_GT(values.front(), 0);
    }
}

TEST_F(RosterMenuTest, TheShopOpensOverTheMenuClosesWithBackOrEscapeAndItsPlayStartsAMatch) {
    returning_player();
    for (bool by_escape : {false, true}) {
        ASSERT_TRUE(press("Canvas/MainMenuPanel/ShopBtn"));
        EXPECT_TRUE(shown("Canvas/ShopPanel"));
        EXPECT_TRUE(shown("Canvas/ShopPanel/Caps")) << "it opens on the caps";
        EXPECT_FALSE(shown("Canvas/MainMenuPanel"));
        if (by_escape)
            escape();
        else
            ASSERT_TRUE(press("Canvas/ShopPanel/BackBtn"));
        EXPECT_FALSE(shown("Canvas/ShopPanel"));
        EXPECT_TRUE(shown("Canvas/MainMenuPanel"));
    }
    ASSERT_TRUE(press("Canvas/MainMenuPanel/ShopBtn"));
    ASSERT_TRUE(press("Canvas/ShopPanel/PlayBtn"));
    EXPECT_TRUE(until_scene(3));
}

TEST_F(RosterMenuTest, TheFighterChosenOnTheCharacterScreenStaysOnTheStandAndIsReadBackByTheNextMenu) {
    ASSERT_TRUE(game->boot());
    saved::firstTime().set(2);
    saved::Cars(1).set(1);
    ASSERT_TRUE(until_scene(1));
    ASSERT_TRUE(press("Canvas/MainMenuPanel/CharacterBtn"));
    ASSERT_TRUE(press("Canvas/PlayerselectionPanel/NextBtn"));
    ASSERT_TRUE(press("Canvas/PlayerselectionPanel/SelectBtn"));
    EXPECT_EQ(saved::SelectedPlayer().get(), 1);
    EXPECT_FALSE(shown("Canvas/PlayerselectionPanel")) << "choosing closes the screen";
    EXPECT_TRUE(shown("Canvas/MainMenuPanel"));
    ASSERT_TRUE(PlayerSelManager::Instance->CurrentPlayer);
    EXPECT_EQ(PlayerSelManager::Instance->CurrentPlayer->name(), "Bluey");
    // A new run of the game reads the choice back before the menu shows it.
    eng::SceneManager::current().load_scene(1);
    frames(2);
    EXPECT_EQ(PlayerSelManager::selectedPlayer, 1);
    EXPECT_EQ(PlayerSelManager::Instance->CurrentPlayer->name(), "Bluey");
}

}  // namespace
