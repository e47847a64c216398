/*
 * Checks a scene file's JSON for what a match needs, without building the scene, and throws a
 * ContentError at the first broken rule. SceneCheck walks the object tree for "GameManager"
 * components and follows the references of each: to the team coordinator, the maps, their levels
 * and both character catalogues. A JSON pointer is built up beside each node on the way, so an
 * error names the exact place. What lies inside a placed template cannot be read from the scene
 * file, so a reference into one is passed over, not refused. The result is the number of match
 * controllers found.
 */
#include "match/content_check.h"

#include <array>
#include <string_view>

#include "match/lvl_manager.h"
#include "platform/content/content.h"
#include "platform/content/error.h"
#include "progression/catalogues.h"

using eng::json;

namespace rumble {

namespace {

// An object entry of the scene file and its JSON pointer.
struct Entry {
    // Points into the doc_ of the SceneCheck that filled it, so an Entry must not outlive that
    // check.
    const json* node = nullptr;
    std::string pointer;
};

// What a reference of the scene names, as far as the scene file shows it.
enum class Seen { Found, Absent, Unseen };  // Unseen: inside a template the scene places

// The presence of the key decides, whatever its value.
bool is_placed_template(const json& entry) { return entry.is_object() && entry.contains("template"); }

std::string child(const std::string& pointer, std::string_view token) {
    std::string out = pointer;
    eng::append_pointer_token(out, token);
    return out;
}
// An index is only digits, which need no escaping in a JSON pointer, so it is appended directly:
// "/objects" and 2 give "/objects/2".
std::string child(const std::string& pointer, std::size_t index) { return pointer + "/" + std::to_string(index); }

// Returns null both for a missing key and for a value that is not an object, so callers can look
// into malformed input without testing it first. A key that holds a JSON null is different: it
// returns a pointer to that null value.
const json* member(const json& object, const char* key) {
    if (!object.is_object()) return nullptr;
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

// An enum field as the loader reads it (a name or its number), or its default.
template <class E>
E enum_field(const json& component, const char* key, E fallback) {
    const json* v = member(component, key);
    if (!v) return fallback;
    const auto& names = eng::EnumNames<E>::names;
    if (v->is_number_integer()) {
        const long long n = v->get<long long>();
        // The range is tested before the cast: -1, or a number past the last name, gives the
        // fallback and not an enum value that enum_name would look up outside the list.
        return n >= 0 && n < static_cast<long long>(names.size()) ? static_cast<E>(n) : fallback;
    }
    if (v->is_string())
        for (std::size_t i = 0; i < names.size(); ++i)
            if (v->get<std::string>() == names[i]) return static_cast<E>(i);
    // An unknown name, or a value that is neither a whole number nor a string, ends here like a
    // missing field.
    return fallback;
}

// The index is not checked, so the value must have a name; enum_field and the character rows below
// supply such values.
template <class E>
const char* enum_name(E value) {
    return eng::EnumNames<E>::names[static_cast<std::size_t>(value)];
}

// One object serves one check of one scene. The methods below run rely on it having confirmed that
// "objects" is a list.
class SceneCheck {
public:
    // The document is read through path_ because path has been moved from by then. Members are
    // initialised in the order they are declared, so path_ must stay declared before doc_.
    SceneCheck(eng::Content& content, std::string path)
        : content_(content), path_(std::move(path)), doc_(content.read_json(path_)) {}

    int run() {
        const json* objects = member(doc_, "objects");
        if (!objects || !objects->is_array()) return 0;  // the loader has said what a scene is
        walk(*objects, "/objects");
        return matches_;
    }

private:
    // Being noreturn lets the code after a failed test count on the test having passed; the Absent
    // case in referenced, for one, does not fall through to the next.
    [[noreturn]] void fail(const std::string& pointer, const std::string& rule) const {
        throw eng::ContentError(path_, pointer, rule);
    }

    // Goes depth first in file order, an object's own components before its children. A placed
    // template is skipped whole, so only match controllers written out in the scene file are
    // checked and counted.
    void walk(const json& list, const std::string& pointer) {
        for (std::size_t i = 0; i < list.size(); ++i) {
            const json& entry = list[i];
            if (!entry.is_object() || is_placed_template(entry)) continue;
            const std::string at = child(pointer, i);
            if (const json* components = member(entry, "components"); components && components->is_array())
                for (std::size_t c = 0; c < components->size(); ++c)
                    if (type_of((*components)[c]) == "GameManager") {
                        check_match((*components)[c], child(child(at, "components"), c));
                        ++matches_;
                    }
            if (const json* children = member(entry, "children"); children && children->is_array())
                walk(*children, child(at, "children"));
        }
    }

    // A missing or non-string type becomes an empty string, which equals none of the type names
    // looked for.
    static std::string type_of(const json& component) {
        const json* t = member(component, "type");
        return t && t->is_string() ? t->get<std::string>() : std::string();
    }

    // The component of that type on an object entry, and its pointer.
    static const json* component_of(const Entry& object, std::string_view type, std::string* pointer) {
        const json* components = member(*object.node, "components");
        if (!components || !components->is_array()) return nullptr;
        for (std::size_t c = 0; c < components->size(); ++c)
            if (type_of((*components)[c]) == type) {
                *pointer = child(child(object.pointer, "components"), c);
                // The first component of the type wins, and the pointer is written only on this
                // path.
                return &(*components)[c];
            }
        return nullptr;
    }

    // Resolves a reference as the loader does: "#id" is the first object of
    // the scene with that id; a path's first part names a root (roots of one
    // name are tried in order), each further part the first child so named.
    Seen resolve(const json& ref, Entry& out) const {
        // A number, a list or an object names nothing, so the caller reports it with its own JSON
        // text.
        if (!ref.is_string()) return Seen::Absent;
        const std::string path = ref.get<std::string>();
        const json& roots = *member(doc_, "objects");  // run() saw it is a list
        if (!path.empty() && path[0] == '#') {
            // The id may belong to something inside a placed template, so a failed search means
            // Absent only if no template was passed on the way.
            bool unseen = false;
            if (find_id(roots, "/objects", std::string_view(path).substr(1), out, unseen)) return Seen::Found;
            return unseen ? Seen::Unseen : Seen::Absent;
        }
        const auto slash = path.find('/');
        // "Arena/Stand/Post" splits into "Arena" and "Stand/Post". Without a slash the rest is
        // empty, and descend returns the root itself.
        const std::string first = path.substr(0, slash);
        const std::string rest = slash == std::string::npos ? std::string() : path.substr(slash + 1);
        bool unseen = false;
        for (std::size_t i = 0; i < roots.size(); ++i) {
            const json& root = roots[i];
            if (is_placed_template(root)) {
                // This root may be the one meant, so a miss can no longer be called Absent. The
                // scan still goes on, because a later root that resolves gives Found.
                unseen = true;
                continue;
            }
            const json* name = member(root, "name");
            if (!name || !name->is_string() || name->get<std::string>() != first) continue;
            Entry found{&root, child("/objects", i)};
            const Seen s = descend(found, rest, out);
            if (s == Seen::Found) return s;
            if (s == Seen::Unseen) unseen = true;
        }
        return unseen ? Seen::Unseen : Seen::Absent;
    }

    static Seen descend(Entry at, std::string_view path, Entry& out) {
        while (!path.empty()) {
            const auto slash = path.find('/');
            const std::string_view part = path.substr(0, slash);
            path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
            // Empty parts and "." stay on the same object, so "Stand//./Post" is read as
            // "Stand/Post".
            if (part.empty() || part == ".") continue;
            const json* children = member(*at.node, "children");
            if (!children || !children->is_array()) return Seen::Absent;
            bool moved = false;
            for (std::size_t i = 0; i < children->size() && !moved; ++i) {
                const json& ch = (*children)[i];
                const json* name = member(ch, "name");
                const bool named = name && name->is_string() && name->get<std::string>() == part;
                // A placed child that bears the name, or states none here, may be the one meant,
                // and nothing below it can be read. This comes before the plain name test so that
                // a later plain child of the same name is not taken in its place. A placed child
                // with another name is passed over.
                if (is_placed_template(ch) && (named || !name)) return Seen::Unseen;
                if (!named || is_placed_template(ch)) continue;
                at = {&ch, child(child(at.pointer, "children"), i)};
                moved = true;
            }
            if (!moved) return Seen::Absent;
        }
        // Written only on success; after Absent or Unseen the caller must not read it.
        out = at;
        return Seen::Found;
    }

    // Looks at an entry before its children, so the first match in file order wins. The unseen
    // flag is set and never cleared here, so one flag gathers the answer over the whole recursion.
    static bool find_id(const json& list, const std::string& pointer, std::string_view id, Entry& out,
                        bool& unseen) {
        for (std::size_t i = 0; i < list.size(); ++i) {
            const json& entry = list[i];
            if (is_placed_template(entry)) {
                unseen = true;
                continue;
            }
            const std::string at = child(pointer, i);
            if (const json* v = member(entry, "id"); v && v->is_string() && v->get<std::string>() == id) {
                out = {&entry, at};
                return true;
            }
            if (const json* children = member(entry, "children"); children && children->is_array())
                if (find_id(*children, child(at, "children"), id, out, unseen)) return true;
        }
        return false;
    }

    // A reference field that must name an object with a component of `type`.
    // Returns that component (and its pointer), or null when the object is
    // inside a placed template and cannot be seen here.
    const json* referenced(const json* ref, const std::string& pointer, std::string_view type,
                           const std::string& what, std::string* component_pointer) const {
        // The pointer is null when the key is missing, and points to a JSON null when one is
        // written. Both are refused here, because resolve would report a null as a name that was
        // not found.
        if (!ref || ref->is_null())
            fail(pointer, what + ": the path of an object of the scene with a " + std::string(type) +
                              ", not left out or null");
        Entry target;
        switch (resolve(*ref, target)) {
            case Seen::Unseen: return nullptr;
            case Seen::Absent: fail(pointer, what + ": " + ref->dump() + " names no object of the scene");
            case Seen::Found: break;
        }
        const json* c = component_of(target, type, component_pointer);
        if (!c)
            fail(pointer, what + ": the object " + ref->dump() + " has no " + std::string(type) + "; give it one or " +
                              "name an object that has one");
        return c;
    }

    // ---- one match controller ----

    void check_match(const json& gm, const std::string& at) {
        check_player_catalogue(member(gm, "My_PlayerCardList"), child(at, "My_PlayerCardList"));

        // Filled only when the coordinator's component can be seen; otherwise the catalogue check
        // that uses it is skipped.
        std::string ecc_at;
        if (const json* ecc = referenced(member(gm, "My_EnemyCollectiveController"),
                                         child(at, "My_EnemyCollectiveController"), "EnemyCollectiveController",
                                         "the team coordinator that spawns the computer fighters", &ecc_at))
            check_enemy_catalogue(member(*ecc, "TemplateList"), child(ecc_at, "TemplateList"));

        const json* maps = member(gm, "_gameModes");
        const std::string maps_at = child(at, "_gameModes");
        if (!maps || !maps->is_array() || maps->empty())
            fail(maps_at, "at least one map (the objects with Modes, in map order): a match is played on a map");
        // Maps and levels are numbered from 0 in the messages, the same numbers as in the pointer.
        for (std::size_t m = 0; m < maps->size(); ++m) {
            std::string modes_at;
            const json* modes = referenced(&(*maps)[m], child(maps_at, m), "Modes",
                                           "map " + std::to_string(m), &modes_at);
            if (modes) check_map(*modes, modes_at, m);
        }
    }

    void check_map(const json& modes, const std::string& at, std::size_t map) {
        const json* levels = member(modes, "Levels");
        const std::string levels_at = child(at, "Levels");
        if (!levels || !levels->is_array() || levels->empty())
            fail(levels_at, "at least one level on map " + std::to_string(map) +
                                " (the level objects with a LvlManager, in level order)");
        // A null entry is refused by referenced, so a gap in the list is an error and not a level
        // left out.
        for (std::size_t l = 0; l < levels->size(); ++l) {
            std::string level_at;
            const json* level = referenced(&(*levels)[l], child(levels_at, l), "LvlManager",
                                           "level " + std::to_string(l) + " of map " + std::to_string(map),
                                           &level_at);
            if (level) check_level(*level, level_at);
        }
    }

    void check_level(const json& level, const std::string& at) {
        // Spawn points: every one an object, enough for two whole teams.
        const json* points = member(level, "SpawnPos");
        const std::string points_at = child(at, "SpawnPos");
        // A SpawnPos that is missing or not a list counts as 0 points and is left to the minimum
        // test below.
        const std::size_t n = points && points->is_array() ? points->size() : 0;
        // Nulls are refused before the counting, so the totals below include no empty slot.
        for (std::size_t k = 0; k < n; ++k)
            if ((*points)[k].is_null())
                fail(child(points_at, k), "a spawn point (the path of an object of the scene): a fighter is "
                                          "placed on every one; name an object or remove the entry");
        const MatchMode mode = enum_field(level, "Mode", MatchMode::_1v1);
        const int size = ModeManager::TeamSizeOf(mode);
        // Two full teams are needed, so a team size of 2 asks for 4 points. Touchdown asks for 2
        // points whatever its team size.
        const int need = mode == MatchMode::_Touchdown ? 2 : 2 * size;
        const int count = static_cast<int>(n);
        if (count < need)
            fail(points_at, "at least " + std::to_string(need) + " spawn points for a " + enum_name(mode) +
                                 " level (two teams of " + std::to_string(size) + (size == 1 ? " fighter" : " fighters") +
                                 "), found " + std::to_string(count) + ": add spawn points or choose another Mode");
        // The upper limit is on fighters, not points. Touchdown has one fighter per point, so 6
        // points give 6; in the other modes the number of teams these points make is multiplied by
        // the team size, so 3 teams of 2 also give 6.
        const int fighters =
            mode == MatchMode::_Touchdown ? count : ModeManager::TotalTeamsOf(mode, count) * size;
        if (fighters > kMaxFightersPerLevel)
            fail(points_at, "at most " + std::to_string(kMaxFightersPerLevel) + " fighters in a level, the player's "
                            "included; these " + std::to_string(count) + " spawn points spawn " +
                            std::to_string(fighters) + ": remove spawn points");

        // The arena it plays on.
        const auto arena = static_cast<std::size_t>(enum_field(level, "SelectEnviornment",
                                                               LvlManager::Enviornment::Enviornment1));
        const json* arenas = member(level, "_enviornments");
        const std::size_t arena_count = arenas && arenas->is_array() ? arenas->size() : 0;
        // The size is tested first, which keeps the index off a missing or short list. With 2
        // entries, arena index 2 is reported at the list itself, while a null at index 1 is
        // reported at that entry.
        if (arena >= arena_count || (*arenas)[arena].is_null())
            fail(arena < arena_count ? child(child(at, "_enviornments"), arena) : child(at, "_enviornments"),
                 std::string("the arena the level plays on: SelectEnviornment is ") +
                     enum_name(static_cast<LvlManager::Enviornment>(arena)) + ", so _enviornments needs an object at " +
                     "index " + std::to_string(arena) + "; name the arena's object there or select another");

        // Its prize.
        if (const json* prize = member(level, "LevelPrize")) {
            // The field may be left out, but a written null, string or fraction is refused. The
            // type is tested before the value is read, because reading a string as a number would
            // throw the JSON library's own error, and 2.5 would be cut to 2.
            const bool whole = prize->is_number_integer();
            const long long v = whole ? prize->get<long long>() : 0;
            if (!whole || v < 0 || v > kMaxLevelPrize)
                fail(child(at, "LevelPrize"), "a prize from 0 to " + std::to_string(kMaxLevelPrize) +
                                                  " coins, found " + prize->dump());
        }
    }

    // ---- the catalogues ----

    std::string catalogue_path(const json* ref, const std::string& at, const std::string& what) const {
        // Asks only for a string; whether a catalogue can be loaded from it is found out by
        // load_asset.
        if (!ref || !ref->is_string())
            fail(at, what + ": the path of its catalogue asset, not left out or null");
        return ref->get<std::string>();
    }

    // Throws directly and not through fail, because the error must name the catalogue file and
    // fail would name the scene.
    template <class Rows>
    static void check_rows(const std::string& file, const char* list, int rows, Rows template_of) {
        // The count comes first so that template_of is asked only for rows that exist. Rows past
        // the last character are accepted and not looked at.
        if (rows < kCharacterCount)
            throw eng::ContentError(file, std::string("/") + list,
                                    "a row for each of the " + std::to_string(kCharacterCount) +
                                        " characters, in character order (Lobstering to Stumpying): a match may "
                                        "play any of them; found " + std::to_string(rows) + ", add the missing rows");
        for (int r = 0; r < kCharacterCount; ++r)
            if (!template_of(r))
                throw eng::ContentError(file, std::string("/") + list + "/" + std::to_string(r) + "/Template",
                                        std::string("the template of ") + enum_name(static_cast<PlayerType>(r)) +
                                            "'s fighter: a match may play this character");
    }

    void check_player_catalogue(const json* ref, const std::string& at) {
        const std::string path = catalogue_path(ref, at, "the player's fighters");
        auto list = content_.load_asset<PlayerCardList>(path);
        // The lambda lets check_rows serve both catalogues, which reach a row's template
        // differently: through a field here, through GetEnemy in the enemy list.
        check_rows(path, "_playerData", static_cast<int>(list->_playerData.size()),
                   [&](int r) { return list->_playerData[static_cast<std::size_t>(r)].Template != nullptr; });
    }

    void check_enemy_catalogue(const json* ref, const std::string& at) {
        const std::string path = catalogue_path(ref, at, "the computer fighters");
        auto list = content_.load_asset<EnemyCardList>(path);
        check_rows(path, "_enemyData", list->GetTotalEnemies(), [&](int r) { return list->GetEnemy(r) != nullptr; });
    }

    // Held by reference, so the content must outlive the check.
    eng::Content& content_;
    std::string path_;
    // Left unchanged after construction, which keeps the node pointers handed between the methods
    // valid.
    json doc_;
    int matches_ = 0;
};

}  // namespace

// The check and its parsed document last for this one expression; only the count leaves it, or the
// ContentError of the first failure.
int check_game_scene(eng::Content& content, const std::string& scene_path) {
    return SceneCheck(content, scene_path).run();
}

}  // namespace rumble
