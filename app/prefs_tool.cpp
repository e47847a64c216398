/*
 * Carries out one request on the save file and turns the outcome into an exit code. The store is
 * opened before the action is looked at, so a file that cannot be opened gives 1 even when the
 * action is unknown. Listing and getting only read; setting counts as done once save() succeeds.
 */
#include "app/prefs_tool.h"

#include <charconv>

#include "app/identity.h"
#include "platform/prefs/prefs.h"

namespace rumble {

namespace {
bool parse_int(const std::string& s, int& out) {
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // The whole text must be a number that fits an int: "12abc" stops at the "a", and 3000000000
    // is out of range, so both are refused.
    return ec == std::errc() && end == s.data() + s.size() && !s.empty();
}
}  // namespace

int run_prefs_command(const PrefsCommand& cmd, std::ostream& out, std::ostream& err) {
    eng::PrefsStore store;
    auto path = cmd.path ? *cmd.path : eng::default_prefs_path(game_identity().data_folder);
    if (!store.open(path)) {
        err << "Cannot open the save file " << path << "; check the path and its permissions\n";
        return 1;
    }
    if (cmd.action == "list") {
        for (auto& key : store.keys()) {
            auto v = store.get(key);
            if (!v) continue;
            if (auto* i = std::get_if<int>(&*v))
                out << key << " = " << *i << "\n";
            else
                out << key << " = \"" << std::get<std::string>(*v) << "\"\n";
        }
        return 0;
    }
    if (cmd.action == "get") {
        auto v = store.get(cmd.key);
        if (!v) {
            err << "No key \"" << cmd.key << "\" in " << path << " (keys are case-sensitive; see `rumble prefs list`)\n";
            return 1;
        }
        if (auto* i = std::get_if<int>(&*v))
            out << *i << "\n";
        else
            out << std::get<std::string>(*v) << "\n";
        return 0;
    }
    if (cmd.action == "set") {
        int i = 0;
        // Text that reads as an int is stored as one, so "007" becomes 7 unless as_text keeps it
        // as typed.
        if (!cmd.as_text && parse_int(cmd.value, i))
            store.set_int(cmd.key, i);
        else
            store.set_string(cmd.key, cmd.value);
        if (!store.save()) {
            err << "Could not write " << path << "; the value was not saved\n";
            return 1;
        }
        return 0;
    }
    err << "Unknown prefs action \"" << cmd.action << "\": use list, get KEY or set KEY VALUE\n";
    return 2;
}

}  // namespace rumble
