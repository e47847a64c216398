/*
 * Translates between key values and their text names through one table, by index one way and by a
 * linear search the other.
 */
#include "platform/input/keys.h"

#include <array>

namespace eng {

namespace {
// Entries stand in the order of the Key enum: Key::A is 1 and kNames[1] is "A". A key inserted in
// only one of the two shifts the names after it.
constexpr std::array<std::string_view, kKeyCount> kNames = {
    "Unknown", "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q",
    "R", "S", "T", "U", "V", "W", "X", "Y", "Z", "Alpha0", "Alpha1", "Alpha2", "Alpha3", "Alpha4",
    "Alpha5", "Alpha6", "Alpha7", "Alpha8", "Alpha9", "Space", "Return", "Escape", "Backspace", "Tab",
    "LeftShift", "RightShift", "LeftControl", "RightControl", "LeftAlt", "RightAlt", "UpArrow",
    "DownArrow", "LeftArrow", "RightArrow"};
}  // namespace

std::string_view key_name(Key k) {
    int i = static_cast<int>(k);
    return i > 0 && i < kKeyCount ? kNames[static_cast<std::size_t>(i)] : kNames[0];
}

Key key_from_name(std::string_view name) {
    for (int i = 1; i < kKeyCount; ++i)
        if (kNames[static_cast<std::size_t>(i)] == name) return static_cast<Key>(i);
    return Key::Unknown;
}

}  // namespace eng
