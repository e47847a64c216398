#pragma once
// ShopManager: the wearables shop. Three categories (caps, glasses, gloves),
// each a page of item buttons under a tab; an item is bought once with coins
// for every character ("Item" + category + "isUnlocked" + item) and worn per
// character and category ("Item" + character + category, -1 for none). The
// chosen character's model on the stand (its ItemIntililizer) previews the
// selected item; leaving a category or the shop puts the worn one back.
//
// Mended: an item number read from the save, or handed to a button, counts
// only when the open category has that item (a button and an item on the
// model); anything else is none (-1). The model is read through its handle
// when needed, and taken again from ItemIntililizer::instance once the one
// held is gone (the stand replaces its model whenever the character changes).
// A page opens with only the worn item framed, not one framed on an earlier
// visit for another character.
#include <array>
#include <cstdint>
#include <vector>

#include "platform/content/codecs.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/sequence.h"

namespace eng {
class Object;
class Registry;
class Text;
}  // namespace eng

namespace rumble {

class ButtonClickWear;
class SceneLoader;
namespace ShopsWork {
class ItemIntililizer;
}

class ShopManager : public eng::Component {
public:
    enum class itemType : std::int32_t { Caps = 0, Glasses = 1, Gloves = 2 };
    static constexpr int kCategories = 3;

    // One category's page.
    struct panel {
        using IsRecord = std::true_type;
        eng::Ref<eng::Object> Root;   // the page of item buttons
        eng::Ref<eng::Object> Arrow;  // the mark on its tab
        std::vector<eng::Ref<ButtonClickWear>> Child;  // by item number
    };

    static eng::Ref<ShopManager> instance;

    eng::Ref<SceneLoader> _loadingScreen;
    std::vector<panel> Panels;
    eng::Ref<eng::Object> BuyBtn, EquipBtn, UnEquipBtn;
    eng::Ref<eng::Object> BuyWarning;
    eng::Ref<eng::Text> PriceTxt;
    eng::Ref<ShopsWork::ItemIntililizer> My_ItemsInitilizer;
    itemType CurrentItemType = itemType::Caps;
    int CurrentItemIndex = -1;

    // Button handlers.
    void ItemType(int x);
    void SelectItem(int itemIndex);
    void TryUnlockItem();
    void Equip();
    void UnEquip();
    void NextBtn();

    // The item worn by the chosen character in a category, as this shop reads
    // it: -1 unless the category has that item.
    int Worn(int category) const;
    // How many items the open category (or `category`) has: buttons and items on the model both.
    int ItemCount(int category) const;

protected:
    void on_enable() override;
    void on_disable() override;
    void start() override;

private:
    void ReSetPlayerItem();
    void UpdateUI(int itemIndex);
    eng::Sequence Buywarning();
    ShopsWork::ItemIntililizer* Model();
    ButtonClickWear* Button(int category, int item) const;
    int Category() const { return static_cast<int>(CurrentItemType); }
    int Checked(int category, int item) const;
    int Price(int item);
};

void register_shop_manager(eng::Registry& registry);

}  // namespace rumble

namespace eng {
template <>
struct EnumNames<rumble::ShopManager::itemType> {
    static constexpr std::array names{"Caps", "Glasses", "Gloves"};
};
}  // namespace eng
