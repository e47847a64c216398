/*
 * Edits a text field's UTF-8 string by whole code points. Typing, erasing and setting all end in
 * set_text, which cuts to the limit and notifies only if the stored text changed. The player's
 * calls first ask is_interactable and return false if refused; set_text itself doesn't ask.
 */
#include "platform/ui/input_field.h"

namespace eng {

namespace {
bool continuation(unsigned char c) { return (c & 0xC0) == 0x80; }
}  // namespace

std::size_t InputField::count_characters(std::string_view s) {
    std::size_t n = 0;
    for (unsigned char c : s)
        if (!continuation(c)) ++n;
    return n;
}

std::string InputField::cut(std::string t) const {
    if (character_limit <= 0) return t;
    std::size_t chars = 0;
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (continuation(static_cast<unsigned char>(t[i]))) continue;
        if (chars == static_cast<std::size_t>(character_limit)) {
            // The limit is reached and another character starts at i: with limit 2, "aéb" is cut
            // to its first three bytes.
            t.resize(i);
            return t;
        }
        ++chars;
    }
    return t;
}

void InputField::set_text(std::string t) {
    t = cut(std::move(t));
    if (t == text_) return;
    text_ = std::move(t);
    on_value_changed.invoke(text_);
}

bool InputField::type(std::string_view typed) {
    if (!is_interactable()) return false;
    // With the field already full, the cut gives back the same text: no event runs, yet the result
    // is true.
    set_text(text_ + std::string(typed));
    return true;
}

bool InputField::erase_last() {
    if (!is_interactable() || text_.empty()) return false;
    std::string t = text_;
    std::size_t i = t.size() - 1;
    while (i > 0 && continuation(static_cast<unsigned char>(t[i]))) --i;
    t.resize(i);
    set_text(std::move(t));
    return true;
}

bool InputField::end_edit() {
    if (!is_interactable()) return false;
    on_end_edit.invoke(text_);
    return true;
}

}  // namespace eng
