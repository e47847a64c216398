// The wearables shop over a model with three caps and two glasses (and a
// glasses page with a third button the model has no item for): buying at the
// price and one coin short, what is worn per character and category, saved
// item numbers the shop does not have, the preview after taking an item off,
// a model replaced while the shop is open, and the dresser on its own.
#include <gtest/gtest.h>

#include "economy/item_intililizer.h"
#include "economy/player_sel_manager.h"
#include "economy/shop_manager.h"
#include "platform/content/template.h"
#include "platform/ui/text.h"
#include "tests/economy/roster_fixture.h"

using namespace rumble;
using ShopsWork::ItemIntililizer;

namespace {

// A head with three caps and a default hat, two glasses; kind: "" (a stand
// model) or "fighter".
std::string model(bool fighter) {
    return std::string(R"({"name": "Model", "components": [{"type": "ItemIntililizer", "alwaysDress": )") +
           (fighter ? "true" : "false") + R"(, "ItemTypes": [
      {"ItemType": "Caps", "DefaultObj": "Caps/Hat",
       "Item": [{"ItemObj": "Caps/0", "Price": 100}, {"ItemObj": "Caps/1", "Price": 250}, {"ItemObj": "Caps/2", "Price": 0}]},
      {"ItemType": "Glasses", "Item": [{"ItemObj": "Glasses/0", "Price": 40}, {"ItemObj": "Glasses/1", "Price": 60}]}]}],
     "children": [
      {"name": "Caps", "children": [{"name": "Hat"}, {"name": "0", "active": false}, {"name": "1", "active": false},
                                    {"name": "2", "active": false}]},
      {"name": "Glasses", "children": [{"name": "0", "active": false}, {"name": "1", "active": false}]}]})";
}

std::string button(const std::string& page, int i) {
    const std::string p = "Shop/" + page + "/" + std::to_string(i);
    return R"({"name": ")" + std::to_string(i) + R"(", "components": [{"type": "ButtonClickWear", "OutlineImg": ")" + p +
           R"(/Outline", "lockImg": ")" + p + R"(/Lock"}], "children": [{"name": "Outline", "active": false}, {"name": "Lock"}]})";
}

std::string scene() {
    return R"({"name": "Menu", "objects": [
  {"name": "Wallet", "components": [{"type": "CurrencyManager", "_CoinDefaultValue": 0, "_GemsDefaultValue": 0}]},
  {"name": "Stand"},
  {"name": "Shop", "active": false, "components": [{"type": "ShopManager",
    "Panels": [{"Root": "Shop/Caps", "Arrow": "Shop/CapsArrow", "Child": ["Shop/Caps/0", "Shop/Caps/1", "Shop/Caps/2"]},
               {"Root": "Shop/Glasses", "Arrow": "Shop/GlassesArrow",
                "Child": ["Shop/Glasses/0", "Shop/Glasses/1", "Shop/Glasses/2"]}],
    "BuyBtn": "Shop/Buy", "EquipBtn": "Shop/Equip", "UnEquipBtn": "Shop/UnEquip", "BuyWarning": "Shop/Warning",
    "PriceTxt": "Shop/Price"}], "children": [
    {"name": "Caps", "active": false, "children": [)" + button("Caps", 0) + "," + button("Caps", 1) + "," +
           button("Caps", 2) + R"(]},
    {"name": "Glasses", "active": false, "children": [)" + button("Glasses", 0) + "," + button("Glasses", 1) + "," +
           button("Glasses", 2) + R"(]},
    {"name": "CapsArrow", "active": false}, {"name": "GlassesArrow", "active": false},
    {"name": "Buy", "active": false}, {"name": "Equip", "active": false}, {"name": "UnEquip", "active": false},
    {"name": "Warning", "active": false}, {"name": "Price", "components": [{"type": "Text"}]}]}
]})";
}

struct ShopTest : ::testing::Test, test::EconomyFixture {
    eng::Object* stand_model = nullptr;

    void boot_shop(std::initializer_list<std::pair<const char*, int>> keys = {}, int character = 0) {
        content.add_virtual_file("test-models/stand.json", model(false));
        content.add_virtual_file("test-models/fighter.json", model(true));
        store.set_int("firstTimeUpdate", 1);
        for (auto& [k, v] : keys) store.set_int(k, v);
        ASSERT_TRUE(boot({scene()}));
        choose(character);
        put_model();
    }
    // The chosen character, on the stand as the character screen leaves it.
    void choose(int character) {
        PlayerSelManager::selectedPlayer = character;
        PlayerSelManager::SelectedPlayerNum = character;
    }
    void put_model() {
        if (stand_model) eng::destroy(stand_model);
        stand_model = eng::instantiate(*content.load_template("test-models/stand.json"), &at("Stand"));
        frames(1);  // its first frame: it dresses, and is the model the shop takes
    }
    void open_shop() {
        at("Shop").set_active(true);
        frames(1);
    }
    void close_shop() {
        at("Shop").set_active(false);
        frames(1);
    }
    ShopManager& shop() { return *ShopManager::instance; }
    bool wears(const std::string& item) { return stand_model->find(item)->active_self(); }
    // The action buttons shown, and the framed and locked item buttons of the open page.
    std::string buttons() {
        std::string s;
        for (const char* b : {"Buy", "Equip", "UnEquip"})
            if (shown(std::string("Shop/") + b)) s += std::string(s.empty() ? "" : " ") + b;
        return s.empty() ? "none" : s;
    }
    std::string framed(const std::string& page) {
        std::string s;
        for (int i = 0; i < 3; ++i)
            if (shown("Shop/" + page + "/" + std::to_string(i) + "/Outline")) s += std::to_string(i);
        return s.empty() ? "none" : s;
    }
};

struct PriceCase {
    int coins;
    bool bought;
};

class BuyingAnItem : public ShopTest, public ::testing::WithParamInterface<PriceCase> {};

TEST_P(BuyingAnItem, AtThePriceItIsBoughtOneCoinShortNothingIsCharged) {
    const PriceCase& c = GetParam();
    boot_shop({{"Coins", c.coins}});
    open_shop();
    shop().SelectItem(1);
    EXPECT_EQ(buttons(), "Buy");
    EXPECT_EQ(component<eng::Text>("Shop/Price").text, "250");
    shop().TryUnlockItem();
    EXPECT_EQ(store.get_int("Coins"), c.bought ? c.coins - 250 : c.coins);
    EXPECT_EQ(store.get_int("Item0isUnlocked1"), c.bought ? 1 : 0);
    EXPECT_EQ(shown("Shop/Caps/1/Lock"), !c.bought);
    EXPECT_EQ(buttons(), c.bought ? "Equip" : "Buy") << "buying does not equip";
    EXPECT_EQ(store.get_int("Item00", -1), -1);
    EXPECT_EQ(heard("Purchased"), c.bought);
    EXPECT_EQ(logged("Item Purchased"), c.bought);
    EXPECT_EQ(logged("Not Enough Money"), !c.bought);
    EXPECT_EQ(shown("Shop/Warning"), !c.bought);
    run_seconds(1.1);
    EXPECT_FALSE(shown("Shop/Warning"));
}

INSTANTIATE_TEST_SUITE_P(Cases, BuyingAnItem, ::testing::Values(PriceCase{250, true}, PriceCase{249, false}));

// Bought once for everyone, worn per character and per category.
TEST_F(ShopTest, WhatIsWornBelongsToEachCharacterAndCategoryWhatIsBoughtToAll) {
    boot_shop({{"Coins", 1000}}, 2);
    open_shop();
    shop().SelectItem(0);
    shop().TryUnlockItem();
    shop().Equip();
    shop().ItemType(1);
    shop().SelectItem(1);
    shop().TryUnlockItem();
    shop().Equip();
    EXPECT_EQ(store.get_int("Item20"), 0);
    EXPECT_EQ(store.get_int("Item21"), 1);
    close_shop();
    EXPECT_TRUE(wears("Caps/0"));
    EXPECT_FALSE(wears("Caps/Hat")) << "a worn cap takes the default's place";
    EXPECT_TRUE(wears("Glasses/1"));

    // Character 5: sees both bought, wears neither.
    choose(5);
    put_model();
    EXPECT_FALSE(wears("Caps/0"));
    EXPECT_FALSE(wears("Glasses/1"));
    open_shop();
    shop().ItemType(0);
    EXPECT_EQ(framed("Caps"), "none");
    EXPECT_EQ(buttons(), "none");
    EXPECT_FALSE(shown("Shop/Caps/0/Lock"));
    shop().SelectItem(0);
    EXPECT_EQ(buttons(), "Equip");
    shop().Equip();
    EXPECT_EQ(buttons(), "UnEquip");
    EXPECT_EQ(store.get_int("Item50"), 0);
    EXPECT_EQ(store.get_int("Item51", -1), -1);
    EXPECT_EQ(store.get_int("Item20"), 0) << "character 2 keeps its own";
}

struct SavedItemCase {
    const char* key;
    int stored;
    int category;
    const char* framed;
    const char* shown_item;  // on the model, "" for none
};

class SavedItem : public ShopTest, public ::testing::WithParamInterface<SavedItemCase> {};

// A worn number the category has is framed and worn; any other is none.
TEST_P(SavedItem, CountsOnlyWhenTheCategoryHasThatItem) {
    const SavedItemCase& c = GetParam();
    const std::string page = c.category == 0 ? "Caps" : "Glasses";
    boot_shop({{c.key, c.stored}, {"Item0isUnlocked2", 1}, {"Item1isUnlocked1", 1}});
    for (const char* item : {"Caps/0", "Caps/1", "Caps/2", "Glasses/0", "Glasses/1"}) {
        EXPECT_EQ(wears(item), std::string(item) == c.shown_item) << item;
    }
    open_shop();
    shop().ItemType(c.category);
    EXPECT_EQ(framed(page), c.framed);
    EXPECT_EQ(shop().CurrentItemIndex, std::string(c.framed) == "none" ? -1 : std::stoi(c.framed));
    EXPECT_EQ(buttons(), std::string(c.framed) == "none" ? "none" : "UnEquip");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SavedItem,
    ::testing::Values(SavedItemCase{"Item00", 2, 0, "2", "Caps/2"},
                      SavedItemCase{"Item00", 3, 0, "none", ""},      // one past the caps there are
                      SavedItemCase{"Item00", 12, 0, "none", ""},     // past the old clamp at 9
                      SavedItemCase{"Item00", -7, 0, "none", ""},
                      SavedItemCase{"Item01", 1, 1, "1", "Glasses/1"},
                      SavedItemCase{"Item01", 2, 1, "none", ""}));    // a button the model has no glasses for

TEST_F(ShopTest, TakingOffShowsWearAtOnceAndThePreviewStaysUntilTheCategoryChanges) {
    boot_shop({{"Item0isUnlocked1", 1}, {"Item00", 1}});
    open_shop();
    EXPECT_EQ(framed("Caps"), "1");
    EXPECT_EQ(buttons(), "UnEquip");
    shop().UnEquip();
    EXPECT_EQ(buttons(), "Equip");
    EXPECT_EQ(store.get_int("Item00"), -1);
    EXPECT_TRUE(wears("Caps/1")) << "still on the model";
    shop().ItemType(1);
    EXPECT_FALSE(wears("Caps/1"));
    EXPECT_TRUE(wears("Caps/Hat"));
}

TEST_F(ShopTest, APreviewOfAnUnboughtItemGoesWhenTheShopCloses) {
    boot_shop();
    open_shop();
    shop().SelectItem(0);
    EXPECT_TRUE(wears("Caps/0"));
    EXPECT_FALSE(wears("Caps/Hat"));
    EXPECT_EQ(framed("Caps"), "0");
    shop().SelectItem(7);  // no such cap: none
    EXPECT_EQ(framed("Caps"), "none");
    EXPECT_EQ(buttons(), "none");
    shop().SelectItem(2);
    close_shop();
    EXPECT_FALSE(wears("Caps/2"));
    EXPECT_TRUE(wears("Caps/Hat"));
}

TEST_F(ShopTest, AModelReplacedWhileTheShopIsOpenIsTheOneDressed) {
    boot_shop({{"Item0isUnlocked1", 1}});
    open_shop();
    put_model();  // the stand made a new model; the one the shop took is gone
    shop().SelectItem(1);
    shop().Equip();
    EXPECT_TRUE(wears("Caps/1"));
    EXPECT_EQ(store.get_int("Item00"), 1);
}

struct DressCase {
    bool fighter;
    int browsed;
    bool dressed;
};

class Dresser : public ShopTest, public ::testing::WithParamInterface<DressCase> {};

// A stand model dresses itself when it shows the chosen character; the
// player's fighter always does.
TEST_P(Dresser, DressesOnItsFirstFrameAsTheChosenCharacterWears) {
    const DressCase& c = GetParam();
    boot_shop({{"Item30", 2}, {"Item31", 0}});
    choose(3);
    PlayerSelManager::SelectedPlayerNum = c.browsed;
    eng::Object* m = eng::instantiate(
        *content.load_template(c.fighter ? "test-models/fighter.json" : "test-models/stand.json"));
    frames(1);
    EXPECT_EQ(m->find("Caps/2")->active_self(), c.dressed);
    EXPECT_EQ(m->find("Glasses/0")->active_self(), c.dressed);
    EXPECT_EQ(m->find("Caps/Hat")->active_self(), !c.dressed);
    EXPECT_EQ(ItemIntililizer::instance.get(), m->get_component<ItemIntililizer>());
}

INSTANTIATE_TEST_SUITE_P(Cases, Dresser,
                         ::testing::Values(DressCase{false, 3, true}, DressCase{false, 4, false},
                                           DressCase{true, 4, true}));

}  // namespace
