/*
 * Combines the canvas groups on an object and its ancestors into one alpha and two yes-or-no
 * answers, walking upwards from the object.
 */
#include "platform/ui/canvas.h"

#include "platform/core/object.h"

namespace eng {

namespace {
// Visits the live groups from `o` upwards until one ignores its parents.
template <class F>
void for_groups(const Object& o, F f) {
    for (const Object* p = &o; p; p = p->parent()) {
        bool stop = false;
        for (auto* g : p->get_components<CanvasGroup>()) {
            if (!g->enabled()) continue;
            f(*g);
            stop = stop || g->ignore_parent_groups;
        }
        // Tested after the inner loop, so the other groups on the same object still count; only
        // the parents are cut off.
        if (stop) return;
    }
}
}  // namespace

float group_alpha(const Object& o) {
    float a = 1;
    // Two nested groups at 0.5 give 0.25; with no groups the result stays 1.
    for_groups(o, [&](const CanvasGroup& g) { a *= clamp01(g.alpha); });
    return a;
}

bool groups_allow_interaction(const Object& o) {
    bool ok = true;
    for_groups(o, [&](const CanvasGroup& g) { ok = ok && g.interactable; });
    return ok;
}

bool groups_block_raycasts(const Object& o) {
    bool ok = true;
    for_groups(o, [&](const CanvasGroup& g) { ok = ok && g.blocks_raycasts; });
    return ok;
}

}  // namespace eng
