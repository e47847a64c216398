#pragma once
// The bound framebuffer's pixels, top row first, as RGBA bytes or a PNG file.
#include <string>
#include <vector>

namespace eng::gl {

// width * height * 4 bytes, opaque (whatever the interface left in alpha).
std::vector<unsigned char> read_pixels(int width, int height);
// False (with nothing written) when the file cannot be written.
bool save_screenshot(const std::string& path, int width, int height);

}  // namespace eng::gl
