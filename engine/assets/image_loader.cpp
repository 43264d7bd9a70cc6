#include "engine/assets/image_loader.h"

#include <stb_image.h>

namespace engine {

bool decode_image(std::span<const std::uint8_t> bytes, Image& out, std::string& error) {
    int width = 0;
    int height = 0;
    int channels = 0;
    stbi_uc* pixels =
        stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height, &channels, 4);
    if (!pixels) {
        error = stbi_failure_reason() ? stbi_failure_reason() : "not an image";
        return false;
    }
    out = Image{};
    out.width = static_cast<std::uint32_t>(width);
    out.height = static_cast<std::uint32_t>(height);
    out.format = ImageFormat::Rgba8Srgb;
    out.data.assign(pixels, pixels + static_cast<std::size_t>(width) * height * 4);
    stbi_image_free(pixels);
    return true;
}

}  // namespace engine
