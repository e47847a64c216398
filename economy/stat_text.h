#pragma once
// A stat as the character screens print it: the number's shortest decimal
// form ("0.5", "7", "12.25"), as a player reads it off a stat bar.
#include <charconv>
#include <string>

namespace rumble {

inline std::string stat_text(float v) {
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, end) : std::string("0");
}

}  // namespace rumble
