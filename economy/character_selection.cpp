/*
 * Keeps three number texts in step with their sliders. Both start and the per-frame update go
 * through WriteTexts, which reads each slider afresh, so no value is cached here and nothing has
 * to announce a change.
 */
#include "economy/character_selection.h"

#include "economy/stat_text.h"
#include "platform/content/reflect.h"
#include "platform/core/statics.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

using namespace eng;

namespace rumble {

Ref<CharacterSelection> CharacterSelection::Instance;

namespace {
// A pair with either half unset is skipped, so a view may leave out a bar or its number.
void mirror(const Ref<Slider>& s, const Ref<Text>& t) {
    if (s && t) t->text = stat_text(s->value());
}
}  // namespace

void CharacterSelection::start() {
    // The latest view to start takes over Instance.
    Instance = this;
    if (speedSlider) speedSlider->set_value(0.5f);
    if (attackSlider) attackSlider->set_value(0.3f);
    if (healthSlider) healthSlider->set_value(0.2f);
    // Written after the sliders are set, so the texts match the opening values at once.
    WriteTexts();
}

void CharacterSelection::update() { WriteTexts(); }

void CharacterSelection::WriteTexts() {
    mirror(speedSlider, speedValue);
    mirror(attackSlider, attackValue);
    mirror(healthSlider, healthValue);
}

void register_character_selection(Registry& registry) {
    using C = CharacterSelection;
    reflect<C>(registry, "CharacterSelection")
        .field("speedSlider", &C::speedSlider)
        .field("attackSlider", &C::attackSlider)
        .field("healthSlider", &C::healthSlider)
        .field("speedValue", &C::speedValue)
        .field("attackValue", &C::attackValue)
        .field("healthValue", &C::healthValue);
    on_reset_statics("rumble::CharacterSelection", [] { CharacterSelection::Instance = {}; });
}

}  // namespace rumble
