#pragma once
// The bound framebuffer's pixels as a PNG file, top row first.
#include <string>

namespace eng::gl {

// False (with nothing written) when the file cannot be written.
bool save_screenshot(const std::string& path, int width, int height);

}  // namespace eng::gl
