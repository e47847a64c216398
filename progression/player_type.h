#pragma once
// The fighter characters. A character's number is its row in the fighter
// catalogues and its place in the character screen's roster, so every list
// indexed by character holds the thirteen in this order. Content names them
// by name ("Stumpying") or by number.
#include <array>
#include <cstdint>

#include "platform/content/decode.h"

namespace rumble {

enum class PlayerType : std::int32_t {
    Lobstering = 0,
    Bluey = 1,
    Meatball = 2,
    Veggie = 3,
    Devilon = 4,
    Woody = 5,
    Skully = 6,
    Lyunx = 7,
    Frogger = 8,
    Marmoots = 9,
    Pinkey = 10,
    Stocky = 11,
    Stumpying = 12,
    None = 13,  // no particular character: whoever picks opponents chooses
};

}  // namespace rumble

namespace eng {
template <>
struct EnumNames<rumble::PlayerType> {
    static constexpr std::array names{"Lobstering", "Bluey",    "Meatball", "Veggie", "Devilon",
                                      "Woody",      "Skully",   "Lyunx",    "Frogger", "Marmoots",
                                      "Pinkey",     "Stocky",   "Stumpying", "None"};
};
}  // namespace eng
