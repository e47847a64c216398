// The game's one-copy services side by side: each claims its handle from the
// launch scene and survives the switch; the copy a later scene brings removes
// itself as its class says (the component alone, or its whole object).
#include <gtest/gtest.h>

#include "ads/ads_manager.h"
#include "app/registration.h"
#include "economy/currency_manager.h"
#include "frontend/audio_manager.h"
#include "platform/ui/canvas.h"
#include "tests/support/game_fixture.h"

using namespace rumble;

namespace {

// Holds the service's class behind two functions, so one test body can serve classes that share no
// common handle type.
struct ServiceCase {
    const char* type;
    std::function<eng::Component*()> instance;
    std::function<std::size_t(eng::Engine&)> count;
    bool copy_keeps_its_object;
    // gtest prints the failing parameter through this; without it the report would show the
    // struct's raw bytes.
    friend void PrintTo(const ServiceCase& c, std::ostream* os) { *os << c.type; }
};

template <class T>
ServiceCase service(const char* type, bool copy_keeps_its_object) {
    // The lambdas read the handle when called, so a row built before any scene boots still sees
    // the copy that claims it later.
    return {type, [] { return static_cast<eng::Component*>(T::instance.get()); },
            [](eng::Engine& e) { return e.find_objects_of_type<T>().size(); }, copy_keeps_its_object};
}

class OneCopy : public ::testing::Test, public test::GameFixture, public ::testing::WithParamInterface<ServiceCase> {};

TEST_P(OneCopy, TheLaunchScenesCopyStaysALaterScenesCopyRemovesItself) {
    const ServiceCase& c = GetParam();
    register_all_types(eng::Registry::global());
    offline();
    const std::string type = c.type;
    // The later scene puts a CanvasGroup and a child beside the service, so a copy that removes
    // only its component can be shown to leave both alone.
    ASSERT_TRUE(boot({R"({"name": "Launch", "objects": [{"name": "First", "components": [{"type": ")" + type + R"("}]}]})",
                      R"({"name": "Next", "objects": [{"name": "Copy", "components": [{"type": "CanvasGroup"},
                          {"type": ")" + type + R"("}], "children": [{"name": "Child"}]}]})"}));
    frames(1);
    eng::Component* first = c.instance();
    ASSERT_NE(first, nullptr);
    scenes->load_scene(1);
    frames(3);
    // Asserted first because several checks below would also hold if the launch scene were still
    // active.
    ASSERT_EQ(active_scene(), 1);
    // The count alone is not enough: it would also be 1 if the later copy had replaced the first.
    EXPECT_EQ(c.instance(), first);
    EXPECT_EQ(c.count(engine), 1u);
    EXPECT_NE(engine.find("First"), nullptr);  // kept across the switch
    eng::Object* copy = engine.find("Copy");
    EXPECT_EQ(copy != nullptr, c.copy_keeps_its_object);
    if (copy) {
        EXPECT_NE(copy->get_component<eng::CanvasGroup>(), nullptr);
        EXPECT_NE(engine.find("Copy/Child"), nullptr);
    }
}

// The last argument names each test after its service, so these strings must stay unique and free
// of punctuation.
INSTANTIATE_TEST_SUITE_P(Services, OneCopy,
                         ::testing::Values(service<AdsManager>("AdsManager", true),
                                           service<CurrencyManager>("CurrencyManager", false),
                                           service<AudioManager>("AudioManager", false)),
                         [](const auto& info) { return std::string(info.param.type); });

}  // namespace
