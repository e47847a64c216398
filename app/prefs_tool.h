#pragma once
// `rumble prefs list|get|set`: reading and editing the save file by hand.
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace rumble {

struct PrefsCommand {
    std::string action;  // list, get, set
    std::string key;
    std::string value;
    bool as_text = false;  // set: keep the value as text even if it is a number
    std::optional<std::filesystem::path> path;
    bool json = false;  // list: one JSON object instead of lines
};

// Returns the exit code: 0 done, 1 the save could not give or take what was
// asked (busy, damaged, no such key, not written), 2 the request itself was
// wrong. Results go to `out`; the store's warnings and errors, and every
// problem, to `err`.
int run_prefs_command(const PrefsCommand& cmd, std::ostream& out, std::ostream& err);

// A key or text as `prefs list` prints it: backslash, control characters (a
// line break among them) and, when quoted, the double quote written as
// escapes, so that no key or value can start a line of its own.
std::string escape_for_listing(std::string_view text, bool quoted);

}  // namespace rumble
