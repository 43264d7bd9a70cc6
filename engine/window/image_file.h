#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace engine {

// Writes RGBA8 pixels (rows top to bottom) to `path`; the extension picks the format: .png, .jpg/.jpeg,
// .bmp or .tga. False with a message for an unknown extension or a failed write.
bool write_image_file(const std::filesystem::path& path, std::uint32_t width, std::uint32_t height,
                      std::span<const std::uint8_t> rgba, std::string& error);

}  // namespace engine
