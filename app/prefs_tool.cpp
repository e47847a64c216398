/*
 * Carries out one list, get or set on a save file and returns the exit code. Requests that are
 * wrong in themselves are refused before the store is opened, so they touch no file. After that
 * the store's log is copied to `err`, the file is opened, and the action either prints from the
 * store or changes a value and saves.
 */
#include "app/prefs_tool.h"

#include <charconv>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "app/exit_codes.h"
#include "app/identity.h"
#include "platform/core/log.h"
#include "platform/prefs/prefs.h"

namespace rumble {

namespace {

// A whole number as a person types one: an optional sign, then digits.
bool looks_like_integer(const std::string& s) {
    const std::size_t digits = (!s.empty() && (s[0] == '+' || s[0] == '-')) ? 1 : 0;
    return s.size() > digits && s.find_first_not_of("0123456789", digits) == std::string::npos;
}

bool parse_int(const std::string& s, int& out) {
    // from_chars reads a minus but no plus, so a plus is stepped over: "+5" gives 5. "2147483648"
    // does not fit an int and returns false.
    const char* begin = s.data() + (s[0] == '+' ? 1 : 0);
    auto [end, ec] = std::from_chars(begin, s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size();
}

void print_value(std::ostream& out, const eng::PrefsValue& v) {
    if (auto* i = std::get_if<int>(&v))
        out << *i;
    else
        out << '"' << escape_for_listing(std::get<std::string>(v), true) << '"';
}

}  // namespace

std::string escape_for_listing(std::string_view text, bool quoted) {
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        // Where char is signed, a byte such as 0xC3 would be negative and count as a control
        // character below.
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            case '"':
                out += quoted ? "\\\"" : "\"";
                break;
            default:
                // Control characters become a backslash, x and two hex digits (0x1b gives \x1b),
                // which with the terminator fills the five bytes of `hex`. Bytes from 0x80 up pass
                // unchanged, so UTF-8 text stays readable.
                if (c < 0x20 || c == 0x7f) {
                    char hex[5];
                    std::snprintf(hex, sizeof hex, "\\x%02x", c);
                    out += hex;
                } else {
                    out += ch;
                }
        }
    }
    return out;
}

int run_prefs_command(const PrefsCommand& cmd, std::ostream& out, std::ostream& err) {
    if (cmd.action != "list" && cmd.action != "get" && cmd.action != "set") {
        err << "Unknown prefs action \"" << cmd.action << "\": use list, get KEY or set KEY VALUE\n";
        return kExitRefused;
    }
    if (cmd.action == "set" && cmd.key.empty()) {
        err << "A key cannot be empty; the game reads every value under a name\n";
        return kExitRefused;
    }
    int number = 0;
    // A number is stored by value, not by spelling: "007" becomes 7. A lone "-" has no digits and
    // stays text.
    const bool as_number = cmd.action == "set" && !cmd.as_text && looks_like_integer(cmd.value);
    if (as_number && !parse_int(cmd.value, number)) {
        err << cmd.value << " is a whole number outside what the game reads (-2147483648 to 2147483647); "
            << "nothing was saved. Pass --text to store it as text.\n";
        return kExitRefused;
    }

    // The store reports what it finds (a damaged file set aside, a journal
    // refused, an interrupted save undone) on the log: say it here too.
    const int sink = eng::log().add_sink([&err](const eng::LogLine& l) {
        if (l.channel != eng::LogChannel::Info) err << l.text << "\n";
    });
    // Takes the sink off on every return, since it refers to the caller's `err`. Declared before
    // the store, it is destroyed after it, so whatever the store logs while closing is still
    // shown.
    struct Unhook {
        int id;
        ~Unhook() { eng::log().remove_sink(id); }
    } unhook{sink};

    eng::PrefsStore store;
    const auto path = cmd.path ? *cmd.path : eng::default_prefs_path(game_identity().data_folder);
    if (!store.open(path)) {
        if (store.file_busy())
            err << "The save file " << path << " is busy: another program (a running game, a database tool) "
                << "holds it locked. Nothing was done; try again once it lets go.\n";
        else
            err << "Cannot open the save file " << path << "; nothing was done (the reason is above)\n";
        return kExitFailed;
    }
    // A damaged file was just moved aside: the empty store left in its place
    // is not the save that was asked about.
    const bool lost = !store.damaged_copy().empty();

    if (cmd.action == "list") {
        if (cmd.json) {
            // The ordered kind keeps keys in the order the store gives them.
            nlohmann::ordered_json all = nlohmann::ordered_json::object();
            for (auto& key : store.keys()) {
                auto v = store.get(key);
                if (auto* i = std::get_if<int>(&*v))
                    all[key] = *i;
                else
                    all[key] = std::get<std::string>(*v);
            }
            // Without the replace handler, dump() throws on a string that is not valid UTF-8.
            out << all.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << "\n";
        } else {
            for (auto& key : store.keys()) {
                out << escape_for_listing(key, false) << " = ";
                print_value(out, *store.get(key));
                out << "\n";
            }
        }
        // What the store holds is printed even after damage, but the exit code tells a calling
        // script that it is not the save it asked about.
        return lost ? kExitFailed : kExitDone;
    }
    if (cmd.action == "get") {
        auto v = store.get(cmd.key);
        if (!v) {
            err << "No key \"" << escape_for_listing(cmd.key, true) << "\" in " << path
                << " (keys are case-sensitive; see `rumble prefs list`)\n";
            return kExitFailed;
        }
        // Unlike list, get prints text raw, without quotes or escapes.
        if (auto* i = std::get_if<int>(&*v))
            out << *i << "\n";
        else
            out << std::get<std::string>(*v) << "\n";
        return lost ? kExitFailed : kExitDone;
    }
    const bool taken = as_number ? store.set_int(cmd.key, number) : store.set_string(cmd.key, cmd.value);
    if (!taken) return kExitFailed;
    if (!store.save()) {
        err << "Could not write " << path << "; the value was not saved\n";
        return kExitFailed;
    }
    return kExitDone;
}

}  // namespace rumble
