// What the chosen character wears in the shop it wears in the match: the
// player's fighter dresses from the save ("Item" + character + category) as
// it joins, whichever character was last on the menu's stand; the computer's
// fighters, the same character among them, wear nothing.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/game.h"
#include "economy/player_sel_manager.h"
#include "match/game_manager.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/scene/scene_manager.h"
#include "progression/app_controller.h"
#include "progression/saved_keys.h"

using namespace rumble;

namespace {

struct WearCase {
    const char* what;
    int character;
    int browsed;  // the character last on the menu's stand
    std::vector<std::pair<int, int>> stored;  // "Item" + character + category: item
    const char* wears;  // what the player's fighter shows, "category:item"
};

const char* kHolders[] = {"Body/Ragdoll/Head/Wear/Caps", "Body/Ragdoll/Head/Wear/Glasses",
                          "Body/Ragdoll/Hand.R/Wear/Gloves"};

// The items shown under each holder of a fighter, "c:i" for category c, item i.
std::string shown_items(eng::Object& fighter) {
    std::string s;
    for (int c = 0; c < 3; ++c) {
        eng::Object* holder = fighter.find(kHolders[c]);
        if (!holder) return std::string("no holder ") + kHolders[c];
        for (auto& item : holder->children())
            if (item->active_self()) s += (s.empty() ? "" : " ") + std::to_string(c) + ":" + item->name();
    }
    return s.empty() ? "none" : s;
}

class WearInMatch : public ::testing::TestWithParam<WearCase> {};

TEST_P(WearInMatch, ThePlayersFighterWearsWhatTheShopSavedTheComputersNothing) {
    const WearCase& c = GetParam();
    GameOptions o;
    o.prefs_in_memory = true;
    o.ads = "nofill";
    Game game(o);
    ASSERT_TRUE(game.boot()) << game.failure();
    for (auto [category, item] : c.stored) saved::Item(c.character, category).set(item);
    // Map 0's level 1: the player against one computer fighter of the same character.
    PlayerSelManager::selectedPlayer = c.character;
    PlayerSelManager::SelectedPlayerNum = c.browsed;
    AppController::SelectedEnvironment = 0;
    AppController::SelectedLevelId = 0;
    eng::SceneManager::current().load_scene(3);
    eng::Object* player = nullptr;
    std::vector<eng::Object*> enemies;
    for (int f = 0; f < 60 * 10 && enemies.empty(); ++f) {
        game.step(1.0f / 60);
        ASSERT_EQ(game.failure(), "");
        if (GameManager::Instance) player = GameManager::Instance->ActivePlayer.get();
        if (player)
            for (auto& root : game.engine().active_scene().roots())
                if (root.get() != player && root->find(kHolders[0])) enemies.push_back(root.get());
    }
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(shown_items(*player), c.wears);
    ASSERT_FALSE(enemies.empty());
    for (eng::Object* e : enemies) EXPECT_EQ(shown_items(*e), "none") << e->name();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WearInMatch,
    ::testing::Values(WearCase{"nothing_worn", 0, 0, {}, "none"},
                      WearCase{"a_cap", 0, 0, {{0, 3}}, "0:3"},
                      WearCase{"all_three_another_character_browsed", 1, 5, {{0, 9}, {1, 0}, {2, 4}}, "0:9 1:0 2:4"},
                      WearCase{"taken_off", 2, 2, {{0, -1}, {1, -1}}, "none"},
                      WearCase{"numbers_the_shop_does_not_have", 1, 1, {{0, 10}, {2, -5}}, "none"}),
    [](const auto& info) { return std::string(info.param.what); });

}  // namespace
