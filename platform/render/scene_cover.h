#pragma once
// Whether the interface hides the 3D scene: a panel's shade or an ad laid
// over the whole window. Then drawing the scene again each frame is wasted;
// the window keeps what it drew last instead (window_system.h).
//
// A cover is a plain shape (no sprite image, whose pixels may be see-through)
// whose rectangle holds every corner of the window, unclipped. It is opaque
// at full alpha; at `kCoverAlpha` or more it is a see-through cover (the
// scene shows dimmed behind it); fainter tints over the window are not covers.
#include "platform/math/math.h"
#include "platform/render/ui_layout.h"

namespace eng {

enum class SceneCover { None, SeeThrough, Opaque };

inline constexpr float kCoverAlpha = 0.5f;

SceneCover scene_cover(const UiLayout& layout, Vec2 window);

}  // namespace eng
