#pragma once
// Content names of the camera room's components and their fields.
namespace eng {
class Registry;
void register_camera_types(Registry& r);
}  // namespace eng
