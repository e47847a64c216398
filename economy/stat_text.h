#pragma once
// A stat as the character screens print it: the number's shortest decimal
// form ("0.5", "7", "12.25"), as a player reads it off a stat bar.
#include <charconv>
#include <string>

#include "platform/web/compat.h"  // to_chars of a float, where the library lacks it

namespace rumble {

inline std::string stat_text(float v) {
    char buf[32];
    auto [end, ec] = eng::compat::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, end) : std::string("0");
}

}  // namespace rumble
