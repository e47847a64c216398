/*
 * Registers the colour component so content can set its colour.
 */
#include "combat/paint.h"

#include "platform/content/reflect.h"

namespace rumble {

void register_paint(eng::Registry& registry) { eng::reflect<Paint>(registry, "Paint").field("colour", &Paint::colour); }

}  // namespace rumble
