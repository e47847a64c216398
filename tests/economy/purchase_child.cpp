// The process the purchase kill test kills: it opens the save given, makes a
// purchase on a real screen (a character, or a cap in the shop) and kills
// itself with SIGKILL at the moment asked for:
//   coins   as the wallet announces the coins paid, before the purchase
//           writes what was bought
//   after   once the purchase returned, before its frame ends
//   frame   after the frame's end, when the store has committed it
//   never   not at all: the run ends normally
//   purchase_child SAVE character|item coins|after|frame|never
#include <signal.h>

#include <cstdio>
#include <functional>
#include <string>

#include "economy/currency_manager.h"
#include "economy/player_sel_manager.h"
#include "economy/register_economy.h"
#include "economy/shop_manager.h"
#include "platform/prefs/prefs_system.h"
#include "tests/support/game_fixture.h"

using namespace rumble;

namespace {

const char* kCharacterScene = R"({"name": "Menu", "objects": [
  {"name": "Wallet", "components": [{"type": "CurrencyManager", "_CoinDefaultValue": 0, "_GemsDefaultValue": 0}]},
  {"name": "Stand"},
  {"name": "Screen", "components": [{"type": "PlayerSelManager", "SpawnPoint": "Stand", "_playersData": [
    {"_Player": "test-models/zero.json", "name": "Zero", "cost": 0},
    {"_Player": "test-models/coin.json", "name": "Coin", "cost": 300}]}]}
]})";

const char* kShopScene = R"({"name": "Menu", "objects": [
  {"name": "Wallet", "components": [{"type": "CurrencyManager", "_CoinDefaultValue": 0, "_GemsDefaultValue": 0}]},
  {"name": "Model", "components": [{"type": "ItemIntililizer", "ItemTypes": [
    {"ItemType": "Caps", "Item": [{"ItemObj": "Model/Cap", "Price": 300}]}]}],
   "children": [{"name": "Cap", "active": false}]},
  {"name": "Shop", "active": false, "components": [{"type": "ShopManager",
    "Panels": [{"Root": "Shop/Caps", "Child": ["Shop/Caps/0"]}]}],
   "children": [{"name": "Caps", "children": [{"name": "0", "components": [{"type": "ButtonClickWear"}]}]}]}
]})";

std::string kill_at;

void die_if(const char* moment) {
    if (kill_at == moment) raise(SIGKILL);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "purchase_child SAVE character|item coins|after|frame|never\n");
        return 2;
    }
    const std::string what = argv[2];
    kill_at = argv[3];
    struct World : test::GameFixture {} world;
    if (!world.store.open(argv[1])) return 3;
    register_economy_types(eng::Registry::global());
    world.content.add_virtual_file("test-models/zero.json",
                                   R"({"name": "Zero", "components": [{"type": "PlayerStatus"}]})");
    world.content.add_virtual_file("test-models/coin.json",
                                   R"({"name": "Coin", "components": [{"type": "PlayerStatus"}]})");
    if (!world.boot({what == "character" ? kCharacterScene : kShopScene})) return 4;
    world.engine.add_system<eng::PrefsSystem>();
    world.frames(2);
    if (what == "item") {
        world.engine.find("Shop")->set_active(true);
        world.frames(1);
    }
    CurrencyManager::coinsChangedEvent.add(std::function<void(std::string)>([](std::string) { die_if("coins"); }));
    if (what == "character") {
        PlayerSelManager::SelectedPlayerNum = 1;
        PlayerSelManager::Instance->Buy();
    } else {
        ShopManager::instance->SelectItem(0);
        ShopManager::instance->TryUnlockItem();
    }
    die_if("after");
    world.frames(1);
    die_if("frame");
    return 0;
}
