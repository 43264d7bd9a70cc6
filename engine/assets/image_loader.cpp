#include "engine/assets/image_loader.h"

#include <algorithm>
#include <array>
#include <limits>

#include <fmt/format.h>
#include <stb_image.h>

namespace engine {

namespace {

// The formats asset files and glTF files use; stb_image's other decoders are never reached.
bool is_png_or_jpeg(std::span<const std::uint8_t> bytes) {
    constexpr std::array<std::uint8_t, 8> kPng{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    constexpr std::array<std::uint8_t, 3> kJpeg{0xFF, 0xD8, 0xFF};
    const auto starts_with = [&](const auto& magic) {
        return bytes.size() >= magic.size() && std::equal(magic.begin(), magic.end(), bytes.begin());
    };
    return starts_with(kPng) || starts_with(kJpeg);
}

}  // namespace

bool decode_image(std::span<const std::uint8_t> bytes, Image& out, std::string& error) {
    if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        error = "the image file is too large";
        return false;
    }
    if (!is_png_or_jpeg(bytes)) {
        error = "not a PNG or JPEG image";
        return false;
    }
    const int size = static_cast<int>(bytes.size());
    int width = 0;
    int height = 0;
    int channels = 0;
    if (!stbi_info_from_memory(bytes.data(), size, &width, &height, &channels)) {
        error = stbi_failure_reason() ? stbi_failure_reason() : "not an image";
        return false;
    }
    if (width <= 0 || height <= 0 || static_cast<std::uint32_t>(width) > kMaxImageSide ||
        static_cast<std::uint32_t>(height) > kMaxImageSide) {
        error = fmt::format("the image is {} x {} pixels, more than the {} x {} allowed", width, height,
                            kMaxImageSide, kMaxImageSide);
        return false;
    }
    stbi_uc* pixels = stbi_load_from_memory(bytes.data(), size, &width, &height, &channels, 4);
    if (!pixels) {
        error = stbi_failure_reason() ? stbi_failure_reason() : "not an image";
        return false;
    }
    out = Image{};
    out.width = static_cast<std::uint32_t>(width);
    out.height = static_cast<std::uint32_t>(height);
    out.format = ImageFormat::Rgba8Srgb;
    out.data.assign(pixels, pixels + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    stbi_image_free(pixels);
    return true;
}

}  // namespace engine
