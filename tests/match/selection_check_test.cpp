// The selection screens' buttons as a modder edits them: each edit of the
// shipped selection scene below is refused when the scene loads, naming the
// file, the JSON pointer of the edit and the rule, because its number has no
// map, chapter or level in the game scene. The shipped scenes pass; a store
// page that is not a web address is refused as the main menu loads.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/game.h"
#include "app/registration.h"
#include "match/selection_check.h"
#include "platform/content/content.h"
#include "platform/content/error.h"
#include "platform/core/registry.h"
#include "platform/core/service.h"
#include "platform/scene/scene_manager.h"

using namespace rumble;
using eng::json;

namespace {

// The tests read a shipped scene as JSON, change one value and put the result back as a virtual
// file under this same path. The checks then read the edited copy, the file on disk stays as it
// is, and the error must still name this path.
constexpr const char* kSelection = "scenes/selection.json";
constexpr const char* kMenu = "scenes/main_menu.json";

// The pointer of the first component of `type` (with `id`, when given) and the component.
std::pair<std::string, json*> find(json& list, const std::string& at, const std::string& type, int id) {
    // Depth first: an object's own components are looked at before its children, and the list
    // order decides between equals. The pointer grows with the descent, for example
    // "/objects/3/children/0/components/2".
    for (std::size_t i = 0; i < list.size(); ++i) {
        json& o = list[i];
        const std::string here = at + "/" + std::to_string(i);
        if (o.contains("components"))
            for (std::size_t c = 0; c < o["components"].size(); ++c) {
                json& comp = o["components"][c];
                // A negative id matches any component of the type. A component that leaves its id
                // out reads as 0, so asking for id 0 finds it too.
                if (comp.value("type", "") == type && (id < 0 || comp.value("id", 0) == id))
                    return {here + "/components/" + std::to_string(c), &comp};
            }
        if (o.contains("children")) {
            auto r = find(o["children"], here + "/children", type, id);
            if (r.second) return r;
        }
    }
    // A null component means nothing matched; the recursion above uses the same sign to go on with
    // the next object.
    return {"", nullptr};
}

// `apply` changes the document in place and returns the JSON pointer the refusal must name. `rule`
// is a piece of the expected text, not the whole of it.
struct Edit {
    const char* what;
    std::function<std::string(json&)> apply;  // returns the pointer refused
    std::string rule;
};

// Looks the component up by its old id, then writes the key, so it can also change the id itself.
// A type or id the scene lacks throws, which keeps a case from running on an unedited scene.
std::string set(json& scene, const std::string& type, int id, const std::string& key, json v) {
    auto [at, c] = find(scene["objects"], "/objects", type, id);
    if (!c) throw std::runtime_error("no " + type);
    (*c)[key] = std::move(v);
    return at + "/" + key;
}

// Each row steps just one past a limit: map 5 or -1 where 0 to 4 exist, 21 or 0 levels where 1 to
// 20 are allowed, chapter 4 after 3, and one button too many in each list.
const Edit kEdits[] = {
    {"a sixth map", [](json& s) { return set(s, "MapSelectBtn", 4, "id", 5); }, "a map number from 0 to 4"},
    {"a negative map", [](json& s) { return set(s, "MapSelectBtn", 0, "id", -1); }, "a map number from 0 to 4"},
    {"more levels than map 1 has", [](json& s) { return set(s, "MapSelectBtn", 1, "levelsToShow", 21); },
     "from 1 to 20, the levels of map 1"},
    {"no levels", [](json& s) { return set(s, "MapSelectBtn", 3, "levelsToShow", 0); }, "from 1 to 20"},
    {"a fifth chapter", [](json& s) { return set(s, "ChapterBtn", 3, "id", 4); }, "a chapter of map 0 from 0 to 3"},
    {"a 41st level button",
     [](json& s) {
         auto [at, c] = find(s["objects"], "/objects", "LevelSelectionManager", -1);
         (*c)["_levelselctBtns"].push_back((*c)["_levelselctBtns"][0]);
         // Indexes start at 0, so the 41st button is number 40. This relies on the shipped list
         // being full with 40 entries before the copy is added.
         return at + "/_levelselctBtns/40";
     },
     "at most 40 level buttons"},
    {"a sixth map button",
     [](json& s) {
         auto [at, c] = find(s["objects"], "/objects", "LevelSelectionManager", -1);
         (*c)["_mapBtns"].push_back((*c)["_mapBtns"][0]);
         // Likewise the sixth button is index 5, which needs exactly five in the shipped list.
         return at + "/_mapBtns/5";
     },
     "at most 5 map buttons"},
};

void PrintTo(const Edit& e, std::ostream* os) { *os << e.what; }

// The constructor fills the global type registry, so the component types are known before a test
// body makes its Content.
struct SelectionCheck : ::testing::TestWithParam<Edit> {
    SelectionCheck() { register_all_types(eng::Registry::global()); }
};

TEST(SelectionCheckShipped, TheShippedMenusPassAndNameTheGameScenesLevels) {
    register_all_types(eng::Registry::global());
    eng::Content content(content_folder({}));
    eng::Installed<eng::Content> in_use(content);
    EXPECT_EQ(game_scene_map_levels(content, "scenes/game.json"), (std::vector<int>{40, 20, 20, 20, 20}));
    EXPECT_NO_THROW(content.load_scene(kSelection));
    // The check returns how many components it looked at: five map buttons, four chapter buttons
    // and the one level selection manager.
    EXPECT_EQ(check_selection_buttons(content, kSelection), 5 + 4 + 1);
    EXPECT_NO_THROW(content.load_scene(kMenu));
    // A scene without any such component is no error; the count is simply 0.
    EXPECT_EQ(check_selection_buttons(content, kMenu), 0);
}

TEST_P(SelectionCheck, EachEditIsRefusedAtItsPlaceWithItsRule) {
    const Edit& e = GetParam();
    eng::Content content(content_folder({}));
    eng::Installed<eng::Content> in_use(content);
    json doc = content.read_json(kSelection);
    const std::string pointer = e.apply(doc);
    content.add_virtual_file(kSelection, doc.dump(1));
    try {
        check_selection_buttons(content, kSelection);
        // ADD_FAILURE records the failure without throwing, so it does not land in the catch
        // below. An exception of another type is not caught here and fails the test through
        // GoogleTest.
        ADD_FAILURE() << e.what << ": passed";
    } catch (const eng::ContentError& err) {
        EXPECT_EQ(err.file(), kSelection) << err.what();
        EXPECT_EQ(err.pointer(), pointer) << err.what();
        EXPECT_NE(err.expected().find(e.rule), std::string::npos) << err.what();
    }
}

INSTANTIATE_TEST_SUITE_P(Edits, SelectionCheck, ::testing::ValuesIn(kEdits),
                         [](const ::testing::TestParamInfo<Edit>& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so "a sixth map" becomes "a_sixth_map". Two texts must still
                             // differ after that. The cast keeps isalnum defined for negative char
                             // values.
                             std::string name;
                             for (const char* c = info.param.what; *c; ++c)
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });

// The game refuses the selection scene when Play loads it: the load fails with
// the rule, and the game stays on the menu.
TEST(SelectionCheckInTheGame, ABrokenSelectionSceneFailsItsLoadWithTheRule) {
    GameOptions o;
    o.prefs_in_memory = true;
    o.ads = "nofill";
    Game game(o);
    // The edit goes into the game's own Content, and before the selection scene is asked for,
    // since the scene is checked as it loads.
    eng::Content& content = eng::Installed<eng::Content>::current();
    json doc = content.read_json(kSelection);
    set(doc, "MapSelectBtn", 2, "id", 9);
    content.add_virtual_file(kSelection, doc.dump(1));
    ASSERT_TRUE(game.boot());
    ASSERT_TRUE(game.run_headless(8));
    eng::SceneManager::current().load_scene(2);
    // load_scene only asks for the scene; the refusal comes out in the frames run here, which then
    // report false.
    EXPECT_FALSE(game.run_headless(1));
    EXPECT_NE(game.failure().find("a map number from 0 to 4"), std::string::npos) << game.failure();
    EXPECT_EQ(eng::SceneManager::current().active_index(), 1);
}

TEST(StorePageCheck, AStorePageThatIsNoWebAddressIsRefusedAsTheMenuLoads) {
    register_all_types(eng::Registry::global());
    // The last address has an allowed scheme and still fails because of its space, so the scheme
    // alone does not decide.
    for (const char* page : {"ftp://store.example/details", "javascript:alert(1)", "", "https://store.example/a b"}) {
        // A fresh Content for each page, so no earlier edit is left in its virtual files.
        eng::Content content(content_folder({}));
        eng::Installed<eng::Content> in_use(content);
        json doc = content.read_json(kMenu);
        auto [at, c] = find(doc["objects"], "/objects", "MainManager", -1);
        (*c)["storePageAddress"] = page;
        content.add_virtual_file(kMenu, doc.dump(1));
        try {
            content.load_scene(kMenu);
            ADD_FAILURE() << page << ": loaded";
        } catch (const eng::ContentError& err) {
            EXPECT_EQ(err.file(), kMenu) << err.what();
            // rfind with position 0 asks whether the pointer starts with the component's own, so
            // it may name the component or a field inside it.
            EXPECT_EQ(err.pointer().rfind(at, 0), 0u) << err.what();
            EXPECT_NE(err.expected().find("storePageAddress: an http:// or https:// address"), std::string::npos)
                << err.what();
        }
    }
}

}  // namespace
