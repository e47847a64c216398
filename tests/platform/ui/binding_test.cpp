// Button bindings: content names handlers by method, with no argument, an int
// or a component; a binding that does not fit the registry is a load error;
// clicks run only on interactable buttons.
#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "tests/platform/ui/fixture.h"

using namespace eng;
using uitest::Fixture;
using uitest::Menu;

namespace {

// A canvas with the menu on it, two map buttons and a play button whose
// on_click is `bindings`.
std::string menu_template(const std::string& bindings) {
    // The bindings text is spliced in raw, so it must be a complete JSON array. Paths inside it
    // start at the template's root, not at the button: "." reaches the Menu on Canvas although the
    // button is Maps/Play, and "Maps/Map2" is found the same way.
    return R"({"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "Menu"}],
      "children": [
        {"name": "Maps", "components": [{"type": "CanvasGroup"}], "children": [
          {"name": "Map1", "components": [{"type": "MapBtn", "id": 1}]},
          {"name": "Map2", "components": [{"type": "MapBtn", "id": 2}]},
          {"name": "Play", "components": [{"type": "Button", "on_click": )" +
           bindings + R"(}]}
        ]}
      ]})";
}

}  // namespace

// Three bindings cover the three handler shapes: an int, a component and no argument. The
// component path "Maps/Map2" ends up as a MapBtn pointer, so MapOk records that button's id, 2.
TEST(ButtonBindings, ClickRunsContentBindingsInOrderWithTheirArgumentsThenCodeListeners) {
    Fixture f;
    f.file("t.json", menu_template(R"([
        {"target": ".", "type": "Menu", "method": "SelectMap", "int": 7},
        {"target": ".", "type": "Menu", "method": "MapOk", "component": "Maps/Map2"},
        {"target": ".", "type": "Menu", "method": "Play"}])"));
    Object* canvas = f.make("t.json");
    auto* menu = canvas->get_component<Menu>();
    auto* button = canvas->find("Maps/Play")->get_component<Button>();
    ASSERT_EQ(button->on_click.bindings.size(), 3u);
    button->on_click.add_listener([&] { menu->calls.push_back("listener"); });

    EXPECT_TRUE(button->click());
    EXPECT_EQ(menu->calls, (std::vector<std::string>{"SelectMap 7", "MapOk 2", "Play", "listener"}));
}

// Each case breaks one thing in an otherwise valid binding, and the expected pointer says which
// key is to blame. A wrong kind of argument is charged to "/method", while an argument of the
// right kind with a bad value is charged to its own key, as with "int": "two". Method names are
// case sensitive, so "play" does not match Play.
TEST(ButtonBindings, BindingsThatDoNotFitTheRegistryAreLoadErrorsAtTheirPlace) {
    struct Case {
        const char* binding;
        // Empty when a required key is absent: with no "target" to point at, the error points at
        // the binding object itself.
        const char* pointer;  // where the error points, under the button's on_click
        const char* says;
    };
    const Case cases[] = {
        {R"({"target": ".", "type": "Menu", "method": "play"})", "/method", "named \"play\""},
        {R"({"target": ".", "type": "Menu", "method": "Play", "int": 1})", "/method", "takes no argument"},
        {R"({"target": ".", "type": "Menu", "method": "SelectMap"})", "/method", "takes an int"},
        {R"({"target": ".", "type": "Menu", "method": "SelectMap", "component": "Maps/Map1"})", "/method", "takes an int"},
        {R"({"target": ".", "type": "Menu", "method": "MapOk", "int": 2})", "/method", "takes a component"},
        {R"({"target": ".", "type": "Menu", "method": "MapOk", "component": "Maps"})", "/component", "MapBtn"},
        {R"({"target": ".", "type": "Menu", "method": "SelectMap", "int": "two"})", "/int", "whole number"},
        {R"({"target": "Maps", "type": "Menu", "method": "Play"})", "/target", "Menu"},
        {R"({"target": "Nowhere", "type": "Menu", "method": "Play"})", "/target", "Nowhere"},
        {R"({"target": ".", "type": "Manu", "method": "Play"})", "/type", "Manu"},
        {R"({"target": ".", "type": "MapBtn", "method": "Play"})", "/method", "it has none registered"},
        {R"({"type": "Menu", "method": "Play"})", "", "\"target\""},
        {R"({"target": ".", "type": "Menu", "method": "Play", "arg": 1})", "/arg", "one of: target"},
    };
    // A new Fixture for each case gives an empty engine and content, so the object count below
    // speaks for this load alone.
    for (const Case& c : cases) {
        Fixture f;
        f.file("t.json", menu_template(std::string("[") + c.binding + "]"));
        try {
            f.make("t.json");
            ADD_FAILURE() << "loaded: " << c.binding;
        } catch (const ContentError& e) {
            EXPECT_EQ(e.file(), "t.json");
            // Searched as a substring because the full pointer starts with the path down through
            // the nested children to the button. The 0 is the binding's index in the array.
            EXPECT_NE(e.pointer().find(std::string("/on_click/0") + c.pointer), std::string::npos)
                << c.binding << " -> " << e.what();
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << c.binding << " -> " << e.what();
        }
        // Loading is all or nothing: a binding error deep in the tree must not leave the canvas or
        // its other children behind in the engine.
        EXPECT_EQ(f.engine.object_count(), 0u) << "half-loaded: " << c.binding;
    }
}

TEST(ButtonBindings, ClicksRunOnlyOnInteractableButtons) {
    Fixture f;
    f.file("t.json", menu_template(R"([{"target": ".", "type": "Menu", "method": "Play"}])"));
    Object* canvas = f.make("t.json");
    auto* menu = canvas->get_component<Menu>();
    Object* maps = canvas->find("Maps");
    auto* group = maps->get_component<CanvasGroup>();
    auto* button = canvas->find("Maps/Play")->get_component<Button>();

    // Each step blocks the click in one way and then lifts it. Clicking again after undo shows
    // that this step alone was the cause and that nothing carries over into the next one.
    struct Step {
        const char* what;
        std::function<void()> set, undo;
    };
    const Step steps[] = {
        {"button not interactable", [&] { button->interactable = false; }, [&] { button->interactable = true; }},
        {"button disabled", [&] { button->set_enabled(false); }, [&] { button->set_enabled(true); }},
        {"parent inactive", [&] { maps->set_active(false); }, [&] { maps->set_active(true); }},
        {"group not interactable", [&] { group->interactable = false; }, [&] { group->interactable = true; }},
    };
    for (const Step& s : steps) {
        menu->calls.clear();
        s.set();
        // The return value tells the caller whether the click was taken; a refused click returns
        // false and runs no handler.
        EXPECT_FALSE(button->click()) << s.what;
        EXPECT_TRUE(menu->calls.empty()) << s.what;
        s.undo();
        EXPECT_TRUE(button->click()) << s.what;
        EXPECT_EQ(menu->calls.size(), 1u) << s.what;
    }

    // A group that ignores its parents lets its subtree answer again.
    group->interactable = false;
    // This group sits on the button's own object, nearer than the one on Maps, which is still not
    // interactable. Ignoring the parents ends the search here, so the Maps group is not consulted.
    auto* inner = canvas->find("Maps/Play")->add_component<CanvasGroup>();
    inner->ignore_parent_groups = true;
    EXPECT_TRUE(button->click());
    // A disabled group counts for nothing.
    group->set_enabled(false);
    // With the inner group disabled, its ignore_parent_groups no longer shields the button. The
    // click still succeeds because the Maps group is disabled too, even though its interactable
    // flag is still false.
    inner->set_enabled(false);
    EXPECT_TRUE(button->click());
}

TEST(ButtonBindings, CodeBindingsAreCheckedAndSkipTargetsThatAreGone) {
    Fixture f;
    Object* o = f.engine.create_object("Menu");
    auto* menu = o->add_component<Menu>();
    auto* map = f.engine.create_object("Map3")->add_component<uitest::MapBtn>();
    map->id = 3;
    Object* b = f.engine.create_object("Button");
    auto* button = b->add_component<Button>();

    // Bindings made in code go through the same checks as those in content, but fail with
    // std::invalid_argument instead of ContentError, since there is no file or place to name. The
    // three calls try an unknown method, an argument for a method that takes none, and a component
    // of the wrong type.
    EXPECT_THROW(MethodBinding::make(*menu, "Nope"), std::invalid_argument);
    EXPECT_THROW(MethodBinding::make(*menu, "Play", 1), std::invalid_argument);
    EXPECT_THROW(MethodBinding::make(*menu, "MapOk", *button), std::invalid_argument);  // not a MapBtn
    button->on_click.add_binding(MethodBinding::make(*menu, "MapOk", *map));
    button->on_click.add_binding(MethodBinding::make(*menu, "SelectMap", -4));
    button->click();
    EXPECT_EQ(menu->calls, (std::vector<std::string>{"MapOk 3", "SelectMap -4"}));

    // The map button goes: its binding is skipped with a warning, the rest runs.
    destroy(&map->object());
    // A frame is run so that the destruction has gone through before the next click. From here on
    // map must not be used.
    f.engine.step(0.02f);
    menu->calls.clear();
    // Emptied so that the single warning counted below can only come from the click that follows.
    log().clear();
    button->click();
    EXPECT_EQ(menu->calls, (std::vector<std::string>{"SelectMap -4"}));
    EXPECT_EQ(log().texts(LogChannel::Warning).size(), 1u);
}
