/*
 * Drives the shop from one pair of values, CurrentItemType and CurrentItemIndex, which say what is
 * being previewed. Every change of preview goes through SelectItem, which checks the number, moves
 * the button frame, refreshes the action buttons and tells the model. What is owned and what is
 * worn live in the save and are read again each time, so a preview alone changes nothing lasting.
 * ItemType has to restore the old category before it switches, because SelectItem works on
 * whichever category is current.
 */
#include "economy/shop_manager.h"

#include <algorithm>

#include "economy/button_click_wear.h"
#include "economy/currency_manager.h"
#include "economy/item_intililizer.h"
#include "economy/player_sel_manager.h"
#include "platform/content/reflect.h"
#include "platform/core/log.h"
#include "platform/core/missing_reference.h"
#include "platform/core/object.h"
#include "platform/core/statics.h"
#include "platform/ui/text.h"
#include "progression/menu_services.h"
#include "progression/saved_keys.h"
#include "progression/scene_loader.h"

using namespace eng;

namespace rumble {

Ref<ShopManager> ShopManager::instance;

namespace {
constexpr int kGameScene = 3;
void show(const Ref<Object>& o, bool on) {
    if (o) o->set_active(on);
}
// Makes the same choice of source as the payment in TryUnlockItem, so the balance tested is the
// one charged.
int coins() { return CurrencyManager::instance ? CurrencyManager::instance->GetCoins() : saved::Coins().get(); }
}  // namespace

// A lookup that may store a new handle, so it is not const. ItemCount, which is const, repeats the
// choice without keeping the result.
ShopsWork::ItemIntililizer* ShopManager::Model() {
    if (!My_ItemsInitilizer) My_ItemsInitilizer = ShopsWork::ItemIntililizer::instance;
    return My_ItemsInitilizer.get();
}

// The smaller of the two lists wins: 8 buttons with 6 items on the model give 6. With no model the
// answer is 0, and then Checked turns every item number into -1.
int ShopManager::ItemCount(int category) const {
    if (category < 0 || category >= static_cast<int>(Panels.size())) return 0;
    const int buttons = static_cast<int>(Panels[static_cast<std::size_t>(category)].Child.size());
    ShopsWork::ItemIntililizer* model = My_ItemsInitilizer ? My_ItemsInitilizer.get()
                                                           : ShopsWork::ItemIntililizer::instance.get();
    auto* type = model ? model->Category(category) : nullptr;
    return type ? std::min(buttons, type->count()) : 0;
}

// With 6 items, 5 stays 5, while 6 and -2 both become -1.
int ShopManager::Checked(int category, int item) const { return item >= 0 && item < ItemCount(category) ? item : -1; }

// The key is built from the selected player on each call, so the answer follows a change of
// character with nothing to refresh here.
int ShopManager::Worn(int category) const {
    return Checked(category, saved::Item(PlayerSelManager::selectedPlayer, category).get());
}

// Tested against the page's buttons alone and not the model, so a frame can still be taken off a
// button after the model has gone. Null for a number outside the page.
ButtonClickWear* ShopManager::Button(int category, int item) const {
    if (category < 0 || category >= static_cast<int>(Panels.size())) return nullptr;
    const auto& child = Panels[static_cast<std::size_t>(category)].Child;
    return item >= 0 && item < static_cast<int>(child.size()) ? child[static_cast<std::size_t>(item)].get() : nullptr;
}

// Reads the open category. A missing model, category or item gives 0, so callers should pass a
// number that SelectItem has already accepted.
int ShopManager::Price(int item) {
    ShopsWork::ItemIntililizer* model = Model();
    auto* type = model ? model->Category(Category()) : nullptr;
    return type && item >= 0 && item < type->count() ? type->Item[static_cast<std::size_t>(item)].Price : 0;
}

// Takes the current model even if an older handle is still held, since the one on the stand may
// have changed while the shop was closed.
void ShopManager::on_enable() { My_ItemsInitilizer = ShopsWork::ItemIntililizer::instance; }

// The test leaves the model alone when this shop has not started yet or another one has since
// taken over as instance.
void ShopManager::on_disable() {
    // Closing the shop takes an unbought or unworn preview off the model.
    if (instance.get() == this) ReSetPlayerItem();
}

// Goes through every page, not just the open one, because ItemType never calls Unlock and a page
// opened later relies on the marks made here. The positions p and q double as the category and
// item numbers in the saved key.
void ShopManager::start() {
    instance = this;
    ItemType(0);
    for (std::size_t p = 0; p < Panels.size(); ++p)
        for (std::size_t q = 0; q < Panels[p].Child.size(); ++q)
            if (saved::ItemisUnlocked(static_cast<int>(p), static_cast<int>(q)).get() == 1)
                if (auto* b = Panels[p].Child[q].get()) b->Unlock();
}

void ShopManager::ItemType(int x) {
    if (x < 0 || x >= kCategories || x >= static_cast<int>(Panels.size())) return;
    // Must come before CurrentItemType changes: it resolves the worn item in the category being
    // left and takes that category's preview off the model.
    ReSetPlayerItem();
    const auto& old = Panels[static_cast<std::size_t>(Category())];
    show(old.Root, false);
    show(old.Arrow, false);
    CurrentItemType = static_cast<itemType>(x);
    const auto& now = Panels[static_cast<std::size_t>(x)];
    show(now.Arrow, true);
    show(now.Root, true);
    // A frame left on this page by an earlier visit (another character's
    // item) goes: the page opens on what is worn now.
    for (auto& b : now.Child)
        if (b) b->Select(false);
    menu_services::play_sound("Btn2Sound");
    // The old index belonged to the previous page. Replacing it first keeps SelectItem from
    // treating that number as a button on this page.
    CurrentItemIndex = Worn(x);
    SelectItem(CurrentItemIndex);
}

void ShopManager::ReSetPlayerItem() { SelectItem(Worn(Category())); }

// The old frame comes off before the new one goes on, so choosing the same item twice leaves it
// framed. An unknown number ends as -1: no frame and no action button.
void ShopManager::SelectItem(int itemIndex) {
    itemIndex = Checked(Category(), itemIndex);
    if (CurrentItemIndex != -1)
        if (auto* b = Button(Category(), CurrentItemIndex)) b->Select(false);
    CurrentItemIndex = itemIndex;
    UpdateUI(itemIndex);
    // The model is told of -1 as well, so that clearing the selection reaches it too.
    if (ShopsWork::ItemIntililizer* model = Model())
        if (auto* type = model->Category(Category())) type->ActivateIt(itemIndex);
    if (itemIndex != -1)
        if (auto* b = Button(Category(), itemIndex)) b->Select(true);
}

// All three buttons are hidden first, so at most one is left showing: buy for a locked item,
// unequip for the worn one, equip for an owned one that is not worn.
void ShopManager::UpdateUI(int itemIndex) {
    show(BuyBtn, false);
    show(EquipBtn, false);
    show(UnEquipBtn, false);
    if (itemIndex == -1) return;
    if (saved::ItemisUnlocked(Category(), itemIndex).get() != 0) {
        const bool worn = itemIndex == Worn(Category());
        show(UnEquipBtn, worn);
        show(EquipBtn, !worn);
        return;
    }
    show(BuyBtn, true);
    if (PriceTxt) PriceTxt->text = std::to_string(Price(itemIndex));
}

void ShopManager::TryUnlockItem() {
    if (CurrentItemIndex == -1) return;
    const int price = Price(CurrentItemIndex);
    // Having exactly the price is enough: 100 coins buy an item that costs 100.
    if (coins() < price) {
        log().info("Not Enough Money");
        start_sequence(Buywarning());
        return;
    }
    menu_services::play_sound("Purchased");
    // The coins and the item are written in the same frame, so the frame's one
    // commit holds both or neither.
    if (CurrencyManager::instance)
        CurrencyManager::instance->SubtractCoins(price);
    else
        saved::Coins().set(coins() - price);
    const saved::IntKey key = saved::ItemisUnlocked(Category(), CurrentItemIndex);
    key.set(1);
    log().info(key.text);
    log().info("Item Purchased");
    if (auto* b = Button(Category(), CurrentItemIndex)) b->Unlock();
    // The item now counts as owned, so this swaps the buy button for equip. Buying does not put
    // the item on; that takes a separate call to Equip.
    UpdateUI(CurrentItemIndex);
}

Sequence ShopManager::Buywarning() {
    menu_services::play_sound("Buywarning");
    show(BuyWarning, true);
    co_await seconds(1);
    show(BuyWarning, false);
}

void ShopManager::Equip() {
    // The selected item may be just a preview of something not bought, so ownership is checked
    // here and not left to which button is visible.
    if (CurrentItemIndex == -1 || saved::ItemisUnlocked(Category(), CurrentItemIndex).get() == 0) return;
    menu_services::play_sound("Btn2Sound");
    saved::Item(PlayerSelManager::selectedPlayer, Category()).set(CurrentItemIndex);
    saved::save();
    UpdateUI(CurrentItemIndex);
}

// Saves -1 as the worn item but keeps CurrentItemIndex, so the item stays previewed and framed and
// the button turns back to equip. The next ReSetPlayerItem takes it off the model.
void ShopManager::UnEquip() {
    menu_services::play_sound("Btn2Sound");
    saved::Item(PlayerSelManager::selectedPlayer, Category()).set(-1);
    UpdateUI(CurrentItemIndex);
}

void ShopManager::NextBtn() {
    menu_services::play_sound("Btn2Sound");
    if (!_loadingScreen) {
        log_missing_reference(*this, "_loadingScreen", "the game scene is never loaded");
        return;
    }
    _loadingScreen->LoadScene(kGameScene);
}

void register_shop_manager(Registry& registry) {
    reflect_record<ShopManager::panel>(registry, "ShopManager.panel")
        .field("Root", &ShopManager::panel::Root)
        .field("Arrow", &ShopManager::panel::Arrow)
        .field("Child", &ShopManager::panel::Child);
    using S = ShopManager;
    reflect<S>(registry, "ShopManager")
        .field("_loadingScreen", &S::_loadingScreen)
        .field("Panels", &S::Panels)
        .field("BuyBtn", &S::BuyBtn)
        .field("EquipBtn", &S::EquipBtn)
        .field("UnEquipBtn", &S::UnEquipBtn)
        .field("BuyWarning", &S::BuyWarning)
        .field("PriceTxt", &S::PriceTxt)
        .field("My_ItemsInitilizer", &S::My_ItemsInitilizer)
        .field("CurrentItemType", &S::CurrentItemType)
        .field("CurrentItemIndex", &S::CurrentItemIndex)
        .method("ItemType", &S::ItemType)
        .method("SelectItem", &S::SelectItem)
        .method("TryUnlockItem", &S::TryUnlockItem)
        .method("Equip", &S::Equip)
        .method("UnEquip", &S::UnEquip)
        .method("NextBtn", &S::NextBtn);
    // instance is static and does not belong to any one shop's lifetime, so clearing it has to be
    // registered separately.
    on_reset_statics("rumble::ShopManager", [] { ShopManager::instance = {}; });
}

}  // namespace rumble
