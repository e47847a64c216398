#pragma once
// Keyboard keys, backend-neutral: the window layer maps its key codes to these.
#include <string_view>

namespace eng {

enum class Key : int {
    Unknown = 0,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    Space, Return, Escape, Backspace, Tab,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    UpArrow, DownArrow, LeftArrow, RightArrow,
    Count
};

inline constexpr int kKeyCount = static_cast<int>(Key::Count);

// "A", "Space", "LeftShift", "UpArrow"...; "Unknown" outside the range.
std::string_view key_name(Key k);
// The key of a name written as key_name gives it; Key::Unknown when there is none.
Key key_from_name(std::string_view name);

}  // namespace eng
