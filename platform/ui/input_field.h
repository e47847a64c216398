#pragma once
// A one-line text input. character_limit counts characters (UTF-8 code
// points), 0 means no limit; text beyond it is cut, never half a character.
// on_value_changed runs with each change of the text, on_end_edit when the
// player finishes (enter, or focus leaving the field).
#include <string>

#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"

namespace eng {

class InputField : public Selectable {
public:
    int character_limit = 0;
    std::string placeholder;
    UiEvent<const std::string&> on_value_changed;
    UiEvent<const std::string&> on_end_edit;

    const std::string& text() const { return text_; }
    void set_text(std::string t);  // cut to the limit; notifies on a change

    // The player typing and finishing; only while interactable.
    bool type(std::string_view typed);
    bool erase_last();  // backspace
    bool end_edit();

    static std::size_t count_characters(std::string_view utf8);

protected:
    void awake() override { text_ = cut(std::move(text_)); }

private:
    friend void register_ui_types(Registry&);
    std::string cut(std::string t) const;
    std::string text_;
};

}  // namespace eng
