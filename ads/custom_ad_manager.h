#pragma once
// Cross-promotion: the menus show the publisher's other apps on panels of
// their own, without any ad network. A catalogue (Kavo_CustomAdData) lists
// the apps; Kavo_CustomAdManager is a rotating banner (one app after another
// while it is enabled, on real time, so a paused game rotates on), and
// Kavo_CustomIconAdManager a fixed icon of one app. Tapping either opens the
// app's store page: the store page address (one setting, the same the main
// menu's rate and more-games links use) with `id=` and the app's identifier.
//
// Only an identifier of letters, digits, dots and underscores is opened (the
// catalogue is refused at load with any other); an empty catalogue shows and
// opens nothing; a loop whose waits are both zero still waits a frame a turn;
// disabling the banner stops its loop.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/content/codecs.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/sequence.h"
#include "progression/store_link.h"

namespace eng {
class Image;
class Object;
class Outline;
class Registry;
struct Sprite;
class Text;
}  // namespace eng

namespace rumble {

struct AdData {
    using IsRecord = std::true_type;
    std::string _name;
    std::string _link;  // the app's identifier on the store
    std::shared_ptr<const eng::Sprite> _bannerSprite;
    eng::Color _color{1, 1, 1, 1};
};

struct Kavo_CustomAdData {
    std::vector<AdData> _ads;
};

class Kavo_CustomAdManager : public eng::Component {
public:
    float _waitTime = 2;
    float _transitionTime = 1;
    std::shared_ptr<const Kavo_CustomAdData> _AdsData;
    bool _useCustomColor = true;
    eng::Ref<eng::Image> AdImg;
    eng::Ref<eng::Image> NextImg;  // shown during the transition
    eng::Ref<eng::Image> AdIcon;
    eng::Ref<eng::Image> NameBG;
    eng::Ref<eng::Text> NameText;
    eng::Ref<eng::Outline> _outline;
    std::string _link;
    std::int32_t _i = 0;
    std::string storePageAddress{kDefaultStorePage};

    void OpenAd();

protected:
    void on_enable() override;
    void on_disable() override;

private:
    eng::Sequence LoopAd();
    void ChangeAd();
    void LoadNextAd();
    int Count() const;
};

class Kavo_CustomIconAdManager : public eng::Component {
public:
    std::shared_ptr<const Kavo_CustomAdData> _AdsData;
    bool _useCustomColor = true;
    eng::Ref<eng::Image> AdImg;
    eng::Ref<eng::Image> AdIcon;
    std::string _link;
    std::int32_t _i = 0;
    std::string storePageAddress{kDefaultStorePage};

    void OpenAd();

protected:
    void start() override;

private:
    void LoadAd();
};

// Opens the store page of `identifier` under `page`; false (with a warning)
// when the identifier may not be opened, or when there is none.
bool open_store_page(const std::string& page, const std::string& identifier);

void register_custom_ads(eng::Registry& registry);

}  // namespace rumble
