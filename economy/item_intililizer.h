#pragma once
// ItemIntililizer: on a character model (the stand's model, the player's
// fighter), the wearable items of every category: the objects inside the
// model that show them, hidden until worn, their prices, and a category's
// default object shown while nothing of it is worn. The shop previews items
// on it (ActivateIt); UpdateApperance dresses it from the save.
//
// A stand model dresses itself on its first frame when it is the chosen
// character's (the browse index equals the choice); a fighter (`alwaysDress`)
// always does, as the player's chosen character: only the player's fighter
// carries one, the computer's fighters wear nothing.
//
// Mended: a worn item number that the category does not have is none.
#include <cstdint>
#include <vector>

#include "economy/shop_manager.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace eng {
class Object;
class Registry;
}  // namespace eng

namespace rumble::ShopsWork {

class ItemIntililizer : public eng::Component {
public:
    struct item {
        using IsRecord = std::true_type;
        eng::Ref<eng::Object> ItemObj;
        std::int32_t Price = 0;
    };
    struct itemType {
        using IsRecord = std::true_type;
        ShopManager::itemType ItemType = ShopManager::itemType::Caps;
        eng::Ref<eng::Object> DefaultObj;  // may be absent
        std::vector<item> Item;
        int CurrentNum = -1;

        // Shows item itemNum of the category (-1: the default object) in place
        // of the one shown now.
        void ActivateIt(int itemNum);
        int count() const { return static_cast<int>(Item.size()); }
    };

    static eng::Ref<ItemIntililizer> instance;  // the model that started last

    std::vector<itemType> ItemTypes;  // by category number
    bool alwaysDress = false;         // a fighter: dressed whatever the stand shows

    // Dresses the model as the chosen character wears it.
    void UpdateApperance();
    // The category's entry, or null when the model has none.
    itemType* Category(int category);

protected:
    void start() override;
};

void register_item_intililizer(eng::Registry& registry);

}  // namespace rumble::ShopsWork
