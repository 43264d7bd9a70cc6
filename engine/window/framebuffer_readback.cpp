/*
 * Reads a framebuffer's pixels into memory with a blocking GL call and flips them to top-down
 * order; the GL context must be current.
 */
#include "engine/window/framebuffer_readback.h"

#include <algorithm>

#include <epoxy/gl.h>

namespace engine {

std::vector<std::uint8_t> read_framebuffer(std::uint32_t framebuffer, glm::uvec2 size) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(size.x) * size.y * 4);
    if (pixels.empty()) return pixels;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    // Selects the back buffer only for the window itself; GL_BACK is not a valid source for a
    // framebuffer object.
    if (framebuffer == 0) glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, static_cast<GLsizei>(size.x), static_cast<GLsizei>(size.y), GL_RGBA, GL_UNSIGNED_BYTE,
                 pixels.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // GL rows run bottom to top.
    const std::size_t row = static_cast<std::size_t>(size.x) * 4;
    // Swaps rows pairwise in place: with 5 rows, 0 and 4 then 1 and 3 trade places, and the middle
    // row stays.
    for (std::size_t y = 0; y < size.y / 2; ++y) {
        std::swap_ranges(pixels.begin() + static_cast<std::ptrdiff_t>(y * row),
                         pixels.begin() + static_cast<std::ptrdiff_t>((y + 1) * row),
                         pixels.begin() + static_cast<std::ptrdiff_t>((size.y - 1 - y) * row));
    }
    return pixels;
}

}  // namespace engine
