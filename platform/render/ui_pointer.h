#pragma once
// Touches and clicks on the interface. At the start of every frame, after the
// input system, it lays the interface out over the window (the size input
// reports) and follows each touch: a touch that goes down on a widget and comes
// up on the same one clicks a Button; on a Slider it moves the value along with
// it; on a ScrollRect it drags the content (and the mouse wheel over one
// scrolls it, a fifth of the view a notch); on an InputField it gives the field
// the keyboard (type_text). The widget hit is the one under the topmost graphic
// at that point that blocks touches, so a shade over a menu keeps its buttons
// from being pressed; a graphic with no widget under it swallows the touch.
//
// Add it after the InputSystem. The bindings it calls may change the scene:
// they run at the start of the frame, like any input.
#include <map>
#include <string_view>

#include "platform/core/handle.h"
#include "platform/core/system.h"
#include "platform/math/math.h"
#include "platform/render/ui_layout.h"

namespace eng {

class Button;
class Component;
class InputField;
class Object;

class UiPointer : public System {
public:
    void read_input() override;

    // The part of the view one notch of the mouse wheel scrolls.
    static constexpr float kWheelStep = 0.2f;

    // The widget a touch at this window pixel would reach, or null.
    Component* widget_at(Vec2 pixel);
    // The button held down right now (drawn pressed), or null.
    Button* pressed_button() const;
    // Whether the touch with this finger went down on the interface.
    bool holds_finger(int finger) const { return pressed_.count(finger) > 0; }

    // Keyboard text for the field that has it; false when none does.
    bool type_text(std::string_view utf8);
    bool erase_last();
    bool end_edit();
    InputField* focused_field() const;

private:
    Component* hit(const UiLayout& layout, Vec2 pixel, const UiDraw** where) const;
    void wheel(Vec2 pixel, Vec2 notches);
    void drag(Component& widget, const UiDraw& where, Vec2 pixel, Vec2 delta);

    UiLayout layout_;
    std::map<int, Ref<Component>> pressed_;  // by finger
    Ref<Component> focused_;
};

}  // namespace eng
