/*
 * Builds sampler presets and CPU-side images. Both render target overloads end in
 * make_filled_image, which sizes and fills the pixel buffer.
 */
#include "engine/asset_data/image.h"

namespace engine {

SamplerDesc default_sampler() {
    return SamplerDesc{};
}

SamplerDesc repeat_nearest_sampler() {
    return SamplerDesc{AddressMode::Repeat, AddressMode::Repeat, AddressMode::ClampToEdge,
                       FilterMode::Nearest, FilterMode::Nearest, FilterMode::Nearest};
}

Image make_filled_image(std::uint32_t width, std::uint32_t height, std::uint8_t r, std::uint8_t g,
                        std::uint8_t b, std::uint8_t a, ImageFormat format) {
    Image image;
    image.width = width;
    image.height = height;
    image.format = format;
    // The cast widens the product before it can wrap: 32768 x 32768 x 4 is 2^32, which would be 0
    // in 32 bits.
    image.data.resize(static_cast<std::size_t>(width) * height * 4);
    for (std::size_t i = 0; i < image.data.size(); i += 4) {
        image.data[i] = r;
        image.data[i + 1] = g;
        image.data[i + 2] = b;
        image.data[i + 3] = a;
    }
    return image;
}

Image make_render_target(std::uint32_t size) {
    return make_render_target(size, size);
}

Image make_render_target(std::uint32_t width, std::uint32_t height) {
    // The fill bytes are stored in the order given, whatever the format; with all four zero, BGRA
    // order makes no difference.
    Image image = make_filled_image(width, height, 0, 0, 0, 0, ImageFormat::Bgra8Srgb);
    image.render_target = true;
    return image;
}

}  // namespace engine
