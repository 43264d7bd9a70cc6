/*
 * Captures the window's back buffer, makes it opaque and hands it to the image writer, passing on
 * that writer's result.
 */
#include "engine/window/screenshot.h"

#include "engine/window/framebuffer_readback.h"
#include "engine/window/image_file.h"

namespace engine {

bool save_screenshot(const Window& window, const std::filesystem::path& path, std::string& error) {
    const glm::uvec2 size = physical_size(window);
    // A closed window ends here too, since physical_size reports 0x0 for it.
    if (size.x == 0 || size.y == 0) {
        error = "the window has no drawable area";
        return false;
    }
    std::vector<std::uint8_t> pixels = read_framebuffer(0, size);
    // The window's alpha channel means nothing once shown.
    for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
    return write_image_file(path, size.x, size.y, pixels, error);
}

}  // namespace engine
