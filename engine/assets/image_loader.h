#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "engine/asset_data/image.h"

namespace engine {

// Decodes a PNG (or any format stb_image reads) into an sRGB RGBA8 image. False with a message when
// the bytes are not an image.
bool decode_image(std::span<const std::uint8_t> bytes, Image& out, std::string& error);

}  // namespace engine
