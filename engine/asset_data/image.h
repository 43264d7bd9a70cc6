#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace engine {

enum class AddressMode : std::uint8_t { ClampToEdge, Repeat, MirrorRepeat };
enum class FilterMode : std::uint8_t { Linear, Nearest };

struct SamplerDesc {
    AddressMode address_u = AddressMode::ClampToEdge;
    AddressMode address_v = AddressMode::ClampToEdge;
    AddressMode address_w = AddressMode::ClampToEdge;
    FilterMode mag_filter = FilterMode::Linear;
    FilterMode min_filter = FilterMode::Linear;
    FilterMode mipmap_filter = FilterMode::Linear;

    friend bool operator==(const SamplerDesc&, const SamplerDesc&) = default;
};

// The sampler an image gets unless its load settings say otherwise.
SamplerDesc default_sampler();
// Repeats in u and v, clamps w, nearest filtering everywhere.
SamplerDesc repeat_nearest_sampler();

enum class ImageFormat : std::uint8_t {
    Rgba8Srgb,   // colour textures and render targets
    Rgba8Unorm,  // data textures (normal maps and the like)
    Bgra8Srgb,
};

// Pixels in main memory, rows top to bottom, 4 bytes per pixel.
struct Image {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    ImageFormat format = ImageFormat::Rgba8Srgb;
    std::vector<std::uint8_t> data;
    std::optional<SamplerDesc> sampler;  // none: the default sampler
    bool render_target = false;          // cameras may draw into it
};

// An image of width x height with every pixel set to the four bytes given.
Image make_filled_image(std::uint32_t width, std::uint32_t height, std::uint8_t r, std::uint8_t g,
                        std::uint8_t b, std::uint8_t a, ImageFormat format = ImageFormat::Rgba8Srgb);

// A square transparent-black sRGB image that cameras can draw into.
Image make_render_target(std::uint32_t size);
// The same, width x height.
Image make_render_target(std::uint32_t width, std::uint32_t height);

}  // namespace engine
