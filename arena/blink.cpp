#include "arena/blink.h"

#include "platform/content/reflect.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/render/renderer.h"

using namespace eng;

namespace rumble {

void Blink::on_enable() {
    clock_ = 0;
    show(true);
}

void Blink::update() {
    if (interval <= 0) {
        if (!shown_) show(true);
        return;
    }
    clock_ += time().delta_time;
    // Whole intervals gone since it was shown: even shows, odd hides. A long
    // frame that spans several intervals lands where the clock says.
    auto halves = static_cast<long long>(clock_ / interval);
    bool on = halves % 2 == 0;
    if (on != shown_) show(on);
}

void Blink::show(bool on) {
    shown_ = on;
    for (auto& c : object().components())
        if (auto* r = dynamic_cast<Renderer*>(c.get())) r->set_enabled(on);
}

void register_blink(Registry& registry) {
    reflect<Blink>(registry, "Blink").field("interval", &Blink::interval);
}

}  // namespace rumble
