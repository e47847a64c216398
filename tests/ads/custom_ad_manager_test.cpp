// Cross-promotion through real scenes: the banner's rotation (also while the
// game is paused), the icon's fallback index, the store page a tap opens, and
// what is refused: identifiers that are not letters, digits, dots and
// underscores, an empty catalogue, waits of nothing, a disabled banner.
#include <gtest/gtest.h>

#include "ads/custom_ad_manager.h"
#include "ads/register_ads.h"
#include "platform/core/object.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "tests/support/game_fixture.h"

using namespace rumble;

namespace {

// Three entries, so a full round shows as the first name coming back. The digit and underscore in
// Beta's link also have to pass the identifier check at load.
const std::string kApps = R"({"type": "Kavo_CustomAdData", "_ads": [
  {"_name": "Alpha", "_link": "com.example.alpha", "_color": "#FF0000"},
  {"_name": "Beta", "_link": "com.example.beta_2", "_color": "#00FF00"},
  {"_name": "Gamma", "_link": "org.example.gamma", "_color": "#0000FF"}]})";

// Builds a scene with one banner and one icon. The extra fields are spliced in just before the
// closing brace of their component, so an argument must be empty or begin with a comma. The
// default _i of 7 lies past the three apps and forces the icon's fallback.
std::string scene(const std::string& banner_fields, const std::string& icon_fields = R"(, "_i": 7)") {
    return R"({"name": "Menu", "objects": [
      {"name": "Banner", "components": [{"type": "Kavo_CustomAdManager", "_AdsData": "test-ads/apps.json",
         "AdImg": "Banner/Img", "NextImg": "Banner/Next", "AdIcon": "Banner/Icon", "NameBG": "Banner/NameBG",
         "NameText": "Banner/Name", "storePageAddress": "https://store.example.com/details")" + banner_fields + R"(}],
       "children": [{"name": "Img", "components": [{"type": "Image"}]}, {"name": "Next", "components": [{"type": "Image"}]},
         {"name": "Icon", "components": [{"type": "Image"}]}, {"name": "NameBG", "components": [{"type": "Image"}]},
         {"name": "Name", "components": [{"type": "Text"}]}]},
      {"name": "AppIcon", "components": [{"type": "Kavo_CustomIconAdManager", "_AdsData": "test-ads/apps.json",
         "AdImg": "AppIcon", "AdIcon": "AppIcon", "storePageAddress": "https://store.example.com/details")" +
           icon_fields + R"(}, {"type": "Image"}]}]})";
}

struct CrossPromoTest : ::testing::Test, test::GameFixture {
    std::vector<std::string> opened;

    bool start(const std::string& banner_fields = "", const std::string& apps = kApps,
               const std::string& icon_fields = R"(, "_i": 7)") {
        register_ads_types(eng::Registry::global());
        // Taps end here: the address is recorded, and true reports it as opened.
        device.set_url_opener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        // Added before boot, because both components name the catalogue by this path and a bad one
        // has to make boot itself return false.
        content.add_virtual_file("test-ads/apps.json", apps);
        return boot({scene(banner_fields, icon_fields)});
    }
    // Dereferences what it finds without a test, so this and the two helpers below may be used
    // only once start() has returned true.
    Kavo_CustomAdManager& banner() { return *engine.find("Banner")->get_component<Kavo_CustomAdManager>(); }
    Kavo_CustomIconAdManager& icon() { return *engine.find("AppIcon")->get_component<Kavo_CustomIconAdManager>(); }
    std::string name() { return engine.find("Banner/Name")->get_component<eng::Text>()->text; }
};

TEST_F(CrossPromoTest, TheBannerShowsEachAppForItsWaitAndGoesRoundAlsoWhilePaused) {
    ASSERT_TRUE(start());
    engine.set_time_scale(0);  // paused: the banner runs on real time
    std::string seen;
    for (int i = 0; i < static_cast<int>(9.5 / test::kFrame); ++i) {
        frames(1);
        // Adds a name only when it differs from the last one recorded, so many frames on one app
        // leave one entry. In "Alpha Beta" the last space is at 5 and the text from 6 is "Beta".
        // With no space yet, npos + 1 wraps to 0 and the whole text is compared. Names must
        // therefore hold no space themselves.
        if (seen.empty() || seen.substr(seen.rfind(' ') + 1) != name()) seen += (seen.empty() ? "" : " ") + name();
    }
    EXPECT_EQ(seen, "Alpha Beta Gamma Alpha");
    banner().OpenAd();
    ASSERT_EQ(opened.size(), 1u);
    // The round has come back to Alpha by now, so the tap must open the app on show and not the
    // last of the list.
    EXPECT_EQ(opened[0], "https://store.example.com/details?id=com.example.alpha");
    // Colours follow the app on show.
    EXPECT_EQ(engine.find("Banner/NameBG")->get_component<eng::Image>()->color, (eng::Color{1, 0, 0, 1}));
}

TEST_F(CrossPromoTest, TheIconFallsBackToTheFirstAppAndOpensItsPage) {
    ASSERT_TRUE(start());
    frames(1);
    // The scene asked for entry 7 of three, so reading 0 here shows that the index itself was
    // replaced, not just the link.
    EXPECT_EQ(icon()._i, 0);
    EXPECT_EQ(icon()._link, "com.example.alpha");
    icon().OpenAd();
    EXPECT_EQ(opened, std::vector<std::string>{"https://store.example.com/details?id=com.example.alpha"});
}

TEST_F(CrossPromoTest, WithoutCustomColoursOnlyPictureNameAndLinkChange) {
    ASSERT_TRUE(start(R"(, "_useCustomColor": false)"));
    frames(2);
    EXPECT_EQ(name(), "Alpha");
    // Alpha's own colour is red, so a default colour here shows that it was not applied.
    EXPECT_EQ(engine.find("Banner/NameBG")->get_component<eng::Image>()->color, (eng::Color{}));
}

TEST_F(CrossPromoTest, OnlyAnIdentifierOfLettersDigitsDotsAndUnderscoresIsOpened) {
    ASSERT_TRUE(start());
    frames(1);
    for (const char* link : {"com.example.x&y=1", "../../evil", "a b", "com.example/x", "x#frag", ""}) {
        // Written straight to the component, past the check made when the catalogue loads, so that
        // the check at the tap is the one tested. The dots in "../../evil" are allowed characters;
        // its slashes are what rule it out.
        icon()._link = link;
        icon().OpenAd();
    }
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(logged("Cross-promotion: not opening \"a b\": an app identifier is letters, digits, dots and "
                       "underscores"));
}

TEST_F(CrossPromoTest, ACatalogueWithABadIdentifierIsRefusedAtLoad) {
    EXPECT_FALSE(start("", R"({"type": "Kavo_CustomAdData", "_ads": [{"_name": "Bad", "_link": "com.bad&x=1"}]})"));
    // The failure has to name the link of entry 0, which ties the refusal to the identifier and
    // not to some other mistake in the scene.
    EXPECT_TRUE(scenes->last_failure().find("_ads/0/_link") != std::string::npos) << scenes->last_failure();
}

TEST_F(CrossPromoTest, AnEmptyCatalogueShowsAndOpensNothing) {
    ASSERT_TRUE(start("", R"({"type": "Kavo_CustomAdData", "_ads": []})"));
    // Gives the banner's loop time to run against a list that has no entry to index.
    run_seconds(4);
    EXPECT_EQ(name(), "");
    banner().OpenAd();
    icon().OpenAd();
    EXPECT_TRUE(opened.empty());
}

TEST_F(CrossPromoTest, WaitsOfNothingTurnOnceAFrameAndDisablingStopsTheLoop) {
    ASSERT_TRUE(start(R"(, "_waitTime": 0, "_transitionTime": 0)"));
    // Each turn waits at least a frame (a loop within one frame would never
    // come back), and the banner still goes round.
    int changes = 0;
    std::string last = name();
    for (int i = 0; i < 12; ++i) {
        frames(1);
        changes += name() != last;
        last = name();
    }
    // Two changes show that the banner keeps moving after its first turn even when both waits are
    // zero.
    EXPECT_GE(changes, 2);
    EXPECT_LE(changes, 12);
    banner().set_enabled(false);
    // Read after the disabling, so a change made earlier in the loop above cannot fail the
    // comparison.
    const std::string held = name();
    frames(10);
    EXPECT_EQ(name(), held);
    banner().set_enabled(true);  // a new loop from where it stood
    // Stops at the first new name. With zero waits 0.2 seconds leaves room for a turn, while a
    // loop that had not started again would keep the held name and fail.
    EXPECT_TRUE(run_until([&] { return name() != held; }, 0.2));
}

}  // namespace
