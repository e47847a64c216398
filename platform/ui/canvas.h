#pragma once
// The root of a UI tree, and canvas groups that fade or lock a subtree.
#include "platform/core/component.h"
#include "platform/math/math.h"

namespace eng {

class Object;

enum class CanvasRenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

// A canvas lays its children out over its reference resolution (portrait phone
// by default) and the render room scales that to the window.
class Canvas : public Component {
public:
    static constexpr Vec2 kDefaultReference{1080, 1920};
    CanvasRenderMode render_mode = CanvasRenderMode::ScreenSpaceOverlay;
    int sort_order = 0;  // higher draws on top and takes touches first
    Vec2 reference_resolution = kDefaultReference;
};

// Applies to its object and everything under it. Groups nest: alphas multiply,
// and a group that is not interactable (or does not block raycasts) switches
// that off for the whole subtree, unless a group below ignores its parents.
class CanvasGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocks_raycasts = true;
    bool ignore_parent_groups = false;
};

// What the groups above an object (itself included) allow. Disabled groups and
// groups on inactive objects count for nothing.
float group_alpha(const Object& o);
bool groups_allow_interaction(const Object& o);
bool groups_block_raycasts(const Object& o);  // false: touches pass through

}  // namespace eng
