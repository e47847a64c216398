/*
 * Copies the back buffer out of OpenGL as tightly packed RGBA rows, top row first, and writes them
 * to a PNG; save_screenshot takes its pixels from read_pixels and gives up when that returns none.
 */
#include "platform/render/screenshot.h"

#include <stb_image_write.h>

#include <vector>

#include "platform/render/gl.h"

namespace eng::gl {

std::vector<unsigned char> read_pixels(int width, int height) {
    if (width <= 0 || height <= 0) return {};
    const auto row = static_cast<std::size_t>(width) * 4;
    std::vector<unsigned char> pixels(row * static_cast<std::size_t>(height));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // After a buffer swap the back buffer's content is undefined, so the call has to come before
    // the swap.
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // OpenGL reads bottom row first; a PNG starts at the top. Opaque, whatever
    // the interface left in the alpha channel.
    std::vector<unsigned char> flipped(pixels.size());
    for (int y = 0; y < height; ++y) {
        // With height 3, output row 0 copies source row 2 and output row 2 copies source row 0.
        const unsigned char* from = pixels.data() + row * static_cast<std::size_t>(height - 1 - y);
        unsigned char* to = flipped.data() + row * static_cast<std::size_t>(y);
        for (std::size_t x = 0; x < row; x += 4) {
            to[x] = from[x];
            to[x + 1] = from[x + 1];
            to[x + 2] = from[x + 2];
            to[x + 3] = 255;
        }
    }
    return flipped;
}

bool save_screenshot(const std::string& path, int width, int height) {
    std::vector<unsigned char> pixels = read_pixels(width, height);
    if (pixels.empty()) return false;
    return stbi_write_png(path.c_str(), width, height, 4, pixels.data(), width * 4) != 0;
}

}  // namespace eng::gl
