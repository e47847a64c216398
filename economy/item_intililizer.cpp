/*
 * Shows a character's worn items by switching objects on and off, one list per item category.
 * UpdateApperance dresses from the store for the selected character, while ActivateIt swaps a
 * single category's piece without touching the store. In both, a number that names no item is not
 * used as an index.
 */
#include "economy/item_intililizer.h"

#include "economy/player_sel_manager.h"
#include "platform/content/reflect.h"
#include "platform/core/object.h"
#include "platform/core/statics.h"
#include "progression/saved_keys.h"

using namespace eng;

namespace rumble::ShopsWork {

Ref<ItemIntililizer> ItemIntililizer::instance;

namespace {
void show(const Ref<Object>& o, bool on) {
    if (o) o->set_active(on);
}
}  // namespace

// Shows one item in place of the current one, with -1 standing for DefaultObj. Other numbers
// outside the list are read as -1: with three items, 5 shows the default.
void ItemIntililizer::itemType::ActivateIt(int itemNum) {
    if (itemNum < -1 || itemNum >= count()) itemNum = -1;
    // Nothing is switched when the number is unchanged, so this relies on CurrentNum matching what
    // is shown.
    if (itemNum == CurrentNum) return;
    // CurrentNum is checked too, since it is a reflected field and could hold a number outside the
    // list; DefaultObj is then the one hidden.
    if (CurrentNum >= 0 && CurrentNum < count())
        show(Item[static_cast<std::size_t>(CurrentNum)].ItemObj, false);
    else
        show(DefaultObj, false);
    CurrentNum = itemNum;
    if (itemNum != -1)
        show(Item[static_cast<std::size_t>(itemNum)].ItemObj, true);
    else
        show(DefaultObj, true);
}

// Gives nullptr for a category outside the list, so callers must test the result. The pointer
// refers into ItemTypes and lasts only as long as that vector is not resized.
ItemIntililizer::itemType* ItemIntililizer::Category(int category) {
    return category >= 0 && category < static_cast<int>(ItemTypes.size()) ? &ItemTypes[static_cast<std::size_t>(category)]
                                                                           : nullptr;
}

void ItemIntililizer::start() {
    instance = this;
    // Unless alwaysDress is set, a character is dressed at start only when the two selection
    // numbers agree.
    if (alwaysDress || PlayerSelManager::selectedPlayer == PlayerSelManager::SelectedPlayerNum) UpdateApperance();
}

void ItemIntililizer::UpdateApperance() {
    const int c = PlayerSelManager::selectedPlayer;
    for (std::size_t t = 0; t < ItemTypes.size(); ++t) {
        itemType& type = ItemTypes[t];
        // Every piece is hidden first, so nothing remains from an earlier choice or another
        // character.
        for (auto& i : type.Item) show(i.ItemObj, false);
        // The store keeps one worn number per character and category, and the category is the
        // entry's position in ItemTypes.
        const int worn = saved::Item(c, static_cast<int>(t)).get();
        // A number that names no item leaves the category without a piece, and DefaultObj is not
        // touched.
        if (worn < 0 || worn >= type.count()) continue;
        show(type.Item[static_cast<std::size_t>(worn)].ItemObj, true);
        show(type.DefaultObj, false);
    }
}

void register_item_intililizer(Registry& registry) {
    reflect_record<ItemIntililizer::item>(registry, "ItemIntililizer.item")
        .field("ItemObj", &ItemIntililizer::item::ItemObj)
        .field("Price", &ItemIntililizer::item::Price);
    reflect_record<ItemIntililizer::itemType>(registry, "ItemIntililizer.itemType")
        .field("ItemType", &ItemIntililizer::itemType::ItemType)
        .field("DefaultObj", &ItemIntililizer::itemType::DefaultObj)
        .field("Item", &ItemIntililizer::itemType::Item)
        .field("CurrentNum", &ItemIntililizer::itemType::CurrentNum);
    reflect<ItemIntililizer>(registry, "ItemIntililizer")
        .field("ItemTypes", &ItemIntililizer::ItemTypes)
        .field("alwaysDress", &ItemIntililizer::alwaysDress)
        .method("UpdateApperance", &ItemIntililizer::UpdateApperance)
        .check([](const ItemIntililizer& m, DecodeContext& ctx) {
            for (std::size_t t = 0; t < m.ItemTypes.size(); ++t) {
                for (const auto& i : m.ItemTypes[t].Item)
                    if (i.Price < 0)
                        ctx.fail("ItemTypes/" + std::to_string(t) + ": an item's Price is coins, 0 or more, found " +
                                 std::to_string(i.Price) + "; give its price");
                // The position in the list serves as the category number in the saved key, so an
                // entry out of order would be dressed from another category's choice. Loading
                // reports it instead.
                if (static_cast<std::size_t>(m.ItemTypes[t].ItemType) != t)
                    ctx.fail("ItemTypes/" + std::to_string(t) +
                             ": the entries go by category number (Caps, Glasses, Gloves), found " +
                             EnumNames<ShopManager::itemType>::names[static_cast<std::size_t>(m.ItemTypes[t].ItemType)] +
                             " here; list them in that order");
            }
        });
    on_reset_statics("rumble::ShopsWork::ItemIntililizer", [] { ItemIntililizer::instance = {}; });
}

}  // namespace rumble::ShopsWork
