#pragma once
// `rumble prefs list|get|set`: reading and editing the save file by hand.
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

namespace rumble {

struct PrefsCommand {
    std::string action;  // list, get, set
    std::string key;
    std::string value;
    bool as_text = false;  // set: keep the value as text even if it is a number
    std::optional<std::filesystem::path> path;
};

// Returns the exit code; prints results to `out` and problems to `err`.
int run_prefs_command(const PrefsCommand& cmd, std::ostream& out, std::ostream& err);

}  // namespace rumble
