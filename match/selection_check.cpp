/*
 * Compares the buttons of a selection scene with the maps and levels of the game scene, working on
 * the raw JSON without creating an object. check_selection_buttons gathers the selection
 * components, finds the game scene through the build list, has game_scene_map_levels count the
 * levels of its maps, and measures the components against those counts. The small helpers turn
 * absent or wrongly typed JSON into null, empty or a fallback, so a malformed field does not stop
 * the walk. Nothing is kept between calls: the scenes are read again each time.
 */
#include "match/selection_check.h"

#include <algorithm>
#include <string_view>

#include "platform/content/content.h"
#include "platform/content/error.h"
#include "platform/scene/scene_manager.h"

using eng::json;

namespace rumble {

namespace {

// The pointer returned leads into `object`, so the document behind it must outlive its use. Null
// stands for a missing key as well as for a value that is not an object, which lets callers chain
// lookups with one test.
const json* member(const json& object, const char* key) {
    if (!object.is_object()) return nullptr;
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

std::string type_of(const json& component) {
    const json* t = member(component, "type");
    return t && t->is_string() ? t->get<std::string>() : std::string();
}

// Calls f(component, pointer) for every component of an object entry of the
// scene (placed templates are not looked into).
template <class F>
void each_component(const json& list, const std::string& pointer, F&& f) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        const json& entry = list[i];
        // A placed template is skipped with its children, yet i still counts it, so the pointers
        // of later entries keep their true index in the file.
        if (!entry.is_object() || entry.contains("template")) continue;
        const std::string at = pointer + "/" + std::to_string(i);
        if (const json* cs = member(entry, "components"); cs && cs->is_array())
            for (std::size_t c = 0; c < cs->size(); ++c) f((*cs)[c], at + "/components/" + std::to_string(c));
        // An entry's own components come before those of its children, depth first; callers that
        // take the first match rely on this order.
        if (const json* ch = member(entry, "children"); ch && ch->is_array()) each_component(*ch, at + "/children", f);
    }
}

// The object entry a path of names leads to from the scene's roots.
const json* find_path(const json& roots, std::string_view path) {
    const json* list = &roots;
    const json* found = nullptr;
    // Each round takes one name off the path: "Maps/Desert" looks for "Maps" among the roots, then
    // for "Desert" among its children. Of siblings with the same name the first wins. An empty
    // path never enters the loop and gives null.
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        found = nullptr;
        if (!list || !list->is_array()) return nullptr;
        for (const json& e : *list) {
            const json* name = member(e, "name");
            if (name && name->is_string() && name->get<std::string>() == part) {
                found = &e;
                break;
            }
        }
        if (!found) return nullptr;
        list = member(*found, "children");
    }
    return found;
}

// A value that is not stored as a whole number, such as 2.0 or the text "2", counts as absent and
// gives the fallback.
int int_field(const json& component, const char* key, int fallback) {
    const json* v = member(component, key);
    return v && v->is_number_integer() ? v->get<int>() : fallback;
}

// The order of the build list decides, and reading stops at the first match. An empty result means
// that no listed scene qualifies; the caller reports it.
std::string game_scene_of(eng::Content& content) {
    for (const std::string& path : eng::SceneManager::read_build_list(content)) {
        const json doc = content.read_json(path);
        const json* objects = member(doc, "objects");
        if (!objects || !objects->is_array()) continue;
        bool match = false;
        each_component(*objects, "/objects", [&](const json& c, const std::string&) {
            match = match || type_of(c) == "GameManager";
        });
        if (match) return path;
    }
    return {};
}

}  // namespace

// The result has one entry per _gameModes reference, so an index into it is the map number that
// the buttons carry.
std::vector<int> game_scene_map_levels(eng::Content& content, const std::string& game_scene_path) {
    const json doc = content.read_json(game_scene_path);
    std::vector<int> levels;
    const json* objects = member(doc, "objects");
    if (!objects || !objects->is_array()) return levels;
    bool done = false;
    // each_component cannot be stopped early, so `done` makes the walk ignore every GameManager
    // after the first, even when that first one has no usable map list.
    each_component(*objects, "/objects", [&](const json& c, const std::string&) {
        if (done || type_of(c) != "GameManager") return;
        done = true;
        const json* maps = member(c, "_gameModes");
        if (!maps || !maps->is_array()) return;
        for (const json& ref : *maps) {
            // Stays 0 when the reference is not text, leads nowhere, or its object has no Modes
            // with a Levels list. The 0 is still pushed, so later maps keep their numbers: three
            // references with a broken second one could give 12, 0, 8.
            int count = 0;
            if (const json* map = ref.is_string() ? find_path(*objects, ref.get<std::string>()) : nullptr)
                if (const json* cs = member(*map, "components"); cs && cs->is_array())
                    for (const json& mc : *cs)
                        if (type_of(mc) == "Modes")
                            if (const json* l = member(mc, "Levels"); l && l->is_array())
                                count = static_cast<int>(l->size());
            levels.push_back(count);
        }
    });
    return levels;
}

int check_selection_buttons(eng::Content& content, const std::string& scene_path) {
    const json doc = content.read_json(scene_path);
    const json* objects = member(doc, "objects");
    if (!objects || !objects->is_array()) return 0;
    struct Found {
        json component;
        std::string pointer;
    };
    std::vector<Found> found;
    each_component(*objects, "/objects", [&](const json& c, const std::string& at) {
        const std::string t = type_of(c);
        if (t == "MapSelectBtn" || t == "ChapterBtn" || t == "LevelSelectionManager") found.push_back({c, at});
    });
    if (found.empty()) return 0;

    auto fail = [&](const std::string& pointer, const std::string& rule) {
        throw eng::ContentError(scene_path, pointer, rule);
    };
    const std::string game = game_scene_of(content);
    // The error needs a place in the checked scene, so the first component gathered stands for all
    // of them.
    if (game.empty())
        fail(found.front().pointer, "a game scene to play the selection in: no scene of build.json has a "
                                    "GameManager; add the game scene to the build list");
    const std::vector<int> levels = game_scene_map_levels(content, game);
    const int maps = static_cast<int>(levels.size());
    // max_element of an empty list returns the end, which must not be dereferenced, hence the
    // separate 0.
    const int longest = levels.empty() ? 0 : *std::max_element(levels.begin(), levels.end());
    const std::string there = " in the game scene (" + game + ")";

    for (const Found& f : found) {
        const std::string t = type_of(f.component);
        if (t == "MapSelectBtn") {
            const int id = int_field(f.component, "id", 0);
            if (id < 0 || id >= maps)
                fail(f.pointer + "/id", "a map number from 0 to " + std::to_string(maps - 1) + ", the maps" + there +
                                            ", found " + std::to_string(id) + ": number the button after a map");
            // A button that leaves out levelsToShow is checked as if it said 10, so on a map of 8
            // levels it is refused until the field is written.
            const int show = int_field(f.component, "levelsToShow", 10);
            // The index is in range here because fail throws and never returns.
            const int has = levels[static_cast<std::size_t>(id)];
            if (show < 1 || show > has)
                fail(f.pointer + "/levelsToShow", "from 1 to " + std::to_string(has) + ", the levels of map " +
                                                      std::to_string(id) + there + ", found " + std::to_string(show) +
                                                      ": a level button past them has no level to play");
        } else if (t == "ChapterBtn") {
            const int id = int_field(f.component, "id", 0);
            // With 25 levels on map 0, chapter 2 starts at level 20 and passes, while chapter 3
            // would start at 30 and fails. The message rounds up to find the last chapter: (25 +
            // 9) / 10 is 3 chapters, so 0 to 2. A chapter need not be full.
            const int first = id * kLevelsPerChapter;
            const int map0 = levels.empty() ? 0 : levels.front();
            if (id < 0 || id >= kChapterCount || first >= map0)
                fail(f.pointer + "/id", "a chapter of map 0 from 0 to " +
                                            std::to_string(std::min(kChapterCount, (map0 + kLevelsPerChapter - 1) /
                                                                                       kLevelsPerChapter) - 1) +
                                            " (chapter c starts at level " + std::to_string(kLevelsPerChapter) +
                                            " c; map 0 has " + std::to_string(map0) + " levels" + there + "), found " +
                                            std::to_string(id));
        } else {
            const json* buttons = member(f.component, "_levelselctBtns");
            const int n = buttons && buttons->is_array() ? static_cast<int>(buttons->size()) : 0;
            // Buttons are indexed from 0, so index `longest` is the first one too many: with 30
            // levels and 32 buttons the error points at entry 30, which would be level 31.
            if (n > longest)
                fail(f.pointer + "/_levelselctBtns/" + std::to_string(longest),
                     "at most " + std::to_string(longest) + " level buttons, the levels of the longest map" + there +
                         ", found " + std::to_string(n) + ": level " + std::to_string(longest + 1) +
                         " is on no map; remove the buttons past it");
            // A missing list counts as no buttons and passes, as does a list shorter than the
            // number of maps.
            const json* mapbtns = member(f.component, "_mapBtns");
            const int m = mapbtns && mapbtns->is_array() ? static_cast<int>(mapbtns->size()) : 0;
            if (m > maps)
                fail(f.pointer + "/_mapBtns/" + std::to_string(maps),
                     "at most " + std::to_string(maps) + " map buttons, one per map" + there + ", found " +
                         std::to_string(m) + ": remove the buttons past the last map");
        }
    }
    return static_cast<int>(found.size());
}

}  // namespace rumble
