// The game scene's content as a modder edits it: each one-line edit of the
// shipped content below loads, and each is refused when the game scene loads
// with a content error naming the edited file, the JSON pointer of the edit and
// the rule it breaks. The shipped content itself passes.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <string>

#include "app/game.h"
#include "app/registration.h"
#include "match/content_check.h"
#include "platform/content/content.h"
#include "platform/core/registry.h"

using namespace rumble;
using eng::json;

namespace {

// Breaks the shipped content one edit at a time and checks that loading the game scene refuses it
// at the right place. An edit works on a parsed copy of one file, moving through it with At, which
// keeps a node and its JSON pointer in step, and returns the pointer the error should carry. The
// edited text then stands in for the file on disk while the loader and the game's rules run.
// Places are found by name, mode or component type where possible and by index elsewhere, so the
// edits lean on the shipped layout.
constexpr const char* kScene = "scenes/game.json";
constexpr const char* kPlayers = "catalogues/PlayerCardList.json";
constexpr const char* kEnemies = "catalogues/EnemyCardList.json";

// The shipped files, read once, and places in them.
struct Shipped {
    eng::Content disk{content_folder({})};
    // Returned by value, so each test edits its own copy and leaves the next one the shipped
    // values.
    json read(const std::string& path) { return disk.read_json(path); }
};
Shipped& shipped() {
    // Built on the first call, inside a running test, and not before main as kEdits is.
    static Shipped s;
    return s;
}

std::size_t index_named(const json& list, const std::string& name) {
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].value("name", "") == name) return i;
    // A renamed object stops the test with its name, where a default index would let the edit land
    // on some other object.
    throw std::runtime_error("no entry named " + name);
}

// A place in the scene file: the node and its JSON pointer.
struct At {
    // Points into the document, so an At holds only while the lists above its node keep their
    // size.
    json* node;
    std::string pointer;
    // A key that is missing is added as null, so an edit can also write a field the file leaves
    // out.
    At operator/(const std::string& key) const { return {&(*node)[key], pointer + "/" + key}; }
    At operator/(std::size_t i) const { return {&(*node)[i], pointer + "/" + std::to_string(i)}; }
};

At maps(json& scene) {
    At objects{&scene["objects"], "/objects"};
    return objects / index_named(scene["objects"], "Maps");
}
// The LvlManager of a level.
At level(json& scene, std::size_t map, std::size_t l) {
    // Taken by position, without looking at the type: the LvlManager has to be the level's first
    // component. Map 0, level 1 gives "/children/0/children/1/components/0" after the pointer of
    // Maps.
    return maps(scene) / "children" / map / "children" / l / "components" / 0;
}
// The first level whose mode is `mode`: its map, its number and its LvlManager.
At first_level(json& scene, const std::string& mode) {
    At all = maps(scene) / "children";
    for (std::size_t m = 0; m < all.node->size(); ++m)
        for (std::size_t l = 0; l < (*all.node)[m]["children"].size(); ++l) {
            At at = level(scene, m, l);
            // A level that names no mode counts as _1v1.
            if (at.node->value("Mode", "_1v1") == mode) return at;
        }
    throw std::runtime_error("no " + mode + " level");
}
// As in level(), the component wanted has to be the object's first.
At manager(json& scene) { return At{&scene["objects"], "/objects"} / index_named(scene["objects"], "GameManager") / "components" / 0; }

// An edit changes one file and says the pointer of what it changed.
struct Edit {
    // Also becomes the test's name, so it must be unique among the edits.
    const char* what;
    std::string file;
    // Returns the pointer the refusal should name, which need not be the exact spot changed:
    // erasing a row breaks the list's length, so such an edit returns the list.
    std::function<std::string(json&)> apply;
    std::string rule;  // a part of the refusal's text
};

std::string set(At at, json v) {
    *at.node = std::move(v);
    // Handed back so that an edit whose refusal points at the value it wrote is a single
    // expression.
    return at.pointer;
}

// The first component of `type` in a template, at any depth.
At component_in(At at, const std::string& type) {
    // Depth first: a node is tested before its members, and the first match ends the search. Plain
    // values are skipped, since they can't hold a component.
    if (at.node->is_object()) {
        if (at.node->value("type", "") == type) return at;
        for (auto& [key, value] : at.node->items())
            if (value.is_structured())
                if (At found = component_in(At{&value, at.pointer + "/" + key}, type); found.node) return found;
    } else if (at.node->is_array()) {
        for (std::size_t i = 0; i < at.node->size(); ++i)
            if (At found = component_in(at / i, type); found.node) return found;
    }
    // A null node tells the calling loop to try the next branch. The edits use the final result
    // unchecked, so the type must occur in the template.
    return {nullptr, {}};
}
// The whole document has the empty pointer, so a key below it reads "/_playerData".
At in_file(json& doc) { return {&doc, ""}; }

// The edits run only when their test does, each on its own document. Where one entry of a list is
// bad, the pointer must name that entry: [null, null] is refused at 0, [Spawn0, null] at 1. Where
// the count is wrong, it names the list: _4v4 needs 2 × 4 = 8 spawn points and finds 2.
const Edit kEdits[] = {
    {"a level's spawn points empty", kScene, [](json& s) { return set(level(s, 0, 0) / "SpawnPos", json::array()) ; },
     "at least 2 spawn points for a _1v1 level"},
    {"spawn points [null, null]", kScene,
     [](json& s) { set(level(s, 0, 0) / "SpawnPos", json::array({nullptr, nullptr})); return level(s, 0, 0).pointer + "/SpawnPos/0"; },
     "a spawn point (the path of an object of the scene)"},
    {"spawn points [Spawn0, null]", kScene,
     [](json& s) { return set(level(s, 0, 0) / "SpawnPos" / 1, nullptr); }, "a spawn point"},
    {"a _Touchdown level with one spawn point", kScene,
     [](json& s) { At p = first_level(s, "_Touchdown") / "SpawnPos"; p.node->erase(p.node->begin() + 1, p.node->end()); return p.pointer; },
     "at least 2 spawn points for a _Touchdown level"},
    {"one spawn point for two teams", kScene,
     [](json& s) { (level(s, 0, 0) / "SpawnPos").node->erase(1); return (level(s, 0, 0) / "SpawnPos").pointer; },
     "at least 2 spawn points for a _1v1 level (two teams of 1 fighter), found 1"},
    {"_4v4 with two spawn points", kScene,
     [](json& s) { At p = first_level(s, "_4v4") / "SpawnPos"; p.node->erase(p.node->begin() + 2, p.node->end()); return p.pointer; },
     "at least 8 spawn points for a _4v4 level (two teams of 4 fighters), found 2"},
    {"1,000 spawn points", kScene,
     [](json& s) {
         At l = level(s, 0, 0);
         // The level's own node. Each new spawn point needs a real object here, or its path would
         // break the rule on spawn paths and not the limit on fighters.
         json& entry = *(maps(s) / "children" / 0 / "children" / 0).node;
         const std::string base = (*(l / "SpawnPos" / 0).node).get<std::string>();
         // Keeps the last slash: "Maps/Map0/Level0/Spawn0" gives "Maps/Map0/Level0/", ready for a
         // name.
         const std::string folder = base.substr(0, base.rfind('/') + 1);
         // Starts at 2 because the level already has two spawn points: 2 + 998 makes the 1000 in
         // the message.
         for (int k = 2; k < 1000; ++k) {
             entry["children"].push_back({{"name", "Extra" + std::to_string(k)}});
             (*(l / "SpawnPos").node).push_back(folder + "Extra" + std::to_string(k));
         }
         return (l / "SpawnPos").pointer;
     },
     "at most 64 fighters in a level, the player's included; these 1000 spawn points spawn 1000"},
    {"a level that is null", kScene,
     [](json& s) { return set(maps(s) / "children" / 0 / "components" / 0 / "Levels" / 3, nullptr); },
     "level 3 of map 0: the path of an object of the scene with a LvlManager"},
    {"a level without a LvlManager", kScene,
     [](json& s) { return set(maps(s) / "children" / 0 / "components" / 0 / "Levels" / 0, "Maps/Map0/Level0/Spawn0"); },
     "level 0 of map 0: the object \"Maps/Map0/Level0/Spawn0\" has no LvlManager"},
    {"a map that is null", kScene, [](json& s) { return set(manager(s) / "_gameModes" / 2, nullptr); },
     "map 2: the path of an object of the scene with a Modes"},
    {"no arena", kScene, [](json& s) { return set(level(s, 0, 0) / "_enviornments", json::array()); },
     "the arena the level plays on: SelectEnviornment is Enviornment1, so _enviornments needs an object at index 0"},
    {"the selected arena null", kScene,
     [](json& s) { return set(level(s, 0, 0) / "_enviornments" / 0, nullptr); }, "the arena the level plays on"},
    {"a negative prize", kScene, [](json& s) { return set(level(s, 0, 1) / "LevelPrize", -1000000); },
     "a prize from 0 to 1000000 coins, found -1000000"},
    {"a prize past a 32-bit sum", kScene, [](json& s) { return set(level(s, 0, 1) / "LevelPrize", 2147483647); },
     "a prize from 0 to 1000000 coins, found 2147483647"},
    {"no player catalogue", kScene, [](json& s) { return set(manager(s) / "My_PlayerCardList", nullptr); },
     "the player's fighters: the path of its catalogue asset"},
    {"_playerData empty", kPlayers, [](json& c) { return set(in_file(c) / "_playerData", json::array()); },
     "a row for each of the 13 characters, in character order (Lobstering to Stumpying): a match may play any of "
     "them; found 0"},
    {"_playerData shorter than the last character", kPlayers,
     [](json& c) { c["_playerData"].erase(12); return std::string("/_playerData"); }, "found 12"},
    {"a player row whose Template is null", kPlayers,
     [](json& c) { return set(in_file(c) / "_playerData" / 4 / "Template", nullptr); },
     "the template of Devilon's fighter"},
    {"_enemyData empty", kEnemies, [](json& c) { return set(in_file(c) / "_enemyData", json::array()); }, "found 0"},
    {"_enemyData shorter than a SpecificEnemy", kEnemies,
     [](json& c) { c["_enemyData"].erase(c["_enemyData"].begin() + 2, c["_enemyData"].end()); return std::string("/_enemyData"); },
     "a row for each of the 13 characters"},
    {"an enemy row whose Template is null", kEnemies,
     [](json& c) { return set(in_file(c) / "_enemyData" / 12 / "Template", nullptr); },
     "the template of Stumpying's fighter"},
    {"no enemy catalogue", kScene,
     [](json& s) { At e = At{&s["objects"], "/objects"} / index_named(s["objects"], "EnemyCollectiveController");
                   // The computer fighters' catalogue hangs on this controller, while the player's
                   // is on the GameManager.
                   return set(e / "components" / 0 / "TemplateList", nullptr); },
     "the computer fighters: the path of its catalogue asset"},
    {"a negative mass", "templates/fighter_body.json",
     [](json& t) { return set(component_in(in_file(t), "Rigidbody") / "mass", -7.2); },
     "a mass from 0.001 to 1e+06 kg, found -7.2"},
    {"a negative radius", "templates/fighter_body.json",
     [](json& t) { return set(component_in(in_file(t), "CapsuleCollider") / "radius", -0.1); },
     "a radius from 0.0001 to 100000 m, found -0.1"},
    {"friction -1e30", "templates/arenas/arena_1.json",
     [](json& t) { return set(component_in(in_file(t), "BoxCollider") / "material" / "friction", -1e30); },
     "a friction from 0 to 10, found -1e+30"},
    {"bounciness 1e30", "templates/arenas/arena_1.json",
     [](json& t) { return set(component_in(in_file(t), "BoxCollider") / "material" / "bounciness", 1e30); },
     "a bounciness from 0 to 1 (1 keeps all speed), found 1e+30"},
};

// Found by GoogleTest through the argument's type, so a failure names the edit and its file, not
// the raw bytes of the struct.
void PrintTo(const Edit& e, std::ostream* os) { *os << e.what << " in " << e.file; }

struct ContentCheck : ::testing::TestWithParam<Edit> {
    // Runs again for every edit, so registering has to bear repetition within one process.
    ContentCheck() { register_all_types(eng::Registry::global()); }
};

// The whole check as the game scene's load runs it: the loader, then the game's rules.
void load_game_scene(eng::Content& content) {
    // Either step may throw the ContentError; the tests ask what it says, not which of the two
    // found it.
    content.load_scene(kScene);
    check_game_scene(content, kScene);
}

// The control for the edits: were the shipped content refused as it stands, a refusal below would
// prove nothing about its edit.
TEST(ContentCheckShipped, TheShippedGameScenePasses) {
    register_all_types(eng::Registry::global());
    eng::Content content(content_folder({}));
    // Declared after content and so destroyed before it, which keeps it from outliving what it
    // refers to.
    eng::Installed<eng::Content> in_use(content);
    EXPECT_NO_THROW(load_game_scene(content));
}

TEST_P(ContentCheck, EachEditIsRefusedAtItsPlaceWithItsRule) {
    const Edit& e = GetParam();
    json doc = shipped().read(e.file);
    const std::string pointer = e.apply(doc);
    eng::Content content(content_folder({}));
    eng::Installed<eng::Content> in_use(content);
    // Must come before the load. Only this one path is replaced; the other files are still the
    // shipped ones, so the edit is the only difference.
    content.add_virtual_file(e.file, doc.dump(1));
    try {
        load_game_scene(content);
        // Reached only when nothing was thrown. An exception of another type isn't caught below
        // and fails the test as well.
        ADD_FAILURE() << e.what << ": played on";
    } catch (const eng::ContentError& err) {
        EXPECT_EQ(err.file(), e.file) << err.what();
        EXPECT_EQ(err.pointer(), pointer) << err.what();
        // A substring is enough, so a rule may quote just the part that tells it apart, such as
        // "found 12".
        EXPECT_NE(err.expected().find(e.rule), std::string::npos) << err.what();
    }
}

INSTANTIATE_TEST_SUITE_P(Edits, ContentCheck, ::testing::ValuesIn(kEdits),
                         [](const ::testing::TestParamInfo<Edit>& info) {
                             std::string name;
                             // GoogleTest takes only letters, digits and underscores in a name:
                             // "1,000 spawn points" becomes "1_000_spawn_points". Two texts that
                             // differ only in punctuation would collide.
                             for (const char* c = info.param.what; *c; ++c)
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });

}  // namespace
