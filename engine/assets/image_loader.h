#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "engine/asset_data/image.h"

namespace engine {

// Longest side, in pixels, of an image the loaders decode: 64 MB of RGBA at most, and within every GL
// implementation's texture limit we draw with.
inline constexpr std::uint32_t kMaxImageSide = 4096;

// Decodes a PNG or JPEG into an sRGB RGBA8 image. False with a message when the bytes are neither or
// the header announces a side longer than kMaxImageSide (checked before anything is decoded).
bool decode_image(std::span<const std::uint8_t> bytes, Image& out, std::string& error);

}  // namespace engine
