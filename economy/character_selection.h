#pragma once
// CharacterSelection: a plain stats view of three bars and their numbers. It
// starts at speed 0.5, attack 0.3 and health 0.2, and every frame writes the
// bars' values into their texts, so whoever moves a bar sees its number follow.
#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace eng {
class Registry;
class Slider;
class Text;
}  // namespace eng

namespace rumble {

class CharacterSelection : public eng::Component {
public:
    static eng::Ref<CharacterSelection> Instance;

    eng::Ref<eng::Slider> speedSlider, attackSlider, healthSlider;
    eng::Ref<eng::Text> speedValue, attackValue, healthValue;

protected:
    void start() override;
    void update() override;

private:
    void WriteTexts();
};

void register_character_selection(eng::Registry& registry);

}  // namespace rumble
