#pragma once
// Pictures that tests draw land in <build dir>/gallery/<area>/ (screens, world, hud, windows, info),
// overwritten on every run, for people to look at.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "engine/assets/image_loader.h"
#include "engine/window/image_file.h"

namespace client::testing {

inline std::filesystem::path gallery_path(std::string_view area, std::string_view file_name) {
    const std::filesystem::path folder = std::filesystem::path(VO_GALLERY_DIR) / area;
    std::filesystem::create_directories(folder);
    return folder / file_name;
}

// Writes RGBA8 pixels (rows top to bottom) as a PNG into the gallery.
inline void save_to_gallery(std::string_view area, std::string_view name, std::uint32_t width,
                            std::uint32_t height, std::span<const std::uint8_t> rgba) {
    std::string error;
    EXPECT_TRUE(engine::write_image_file(gallery_path(area, name), width, height, rgba, error)) << error;
}

// A picture file's pixels; an empty image when it cannot be read.
inline engine::Image read_picture(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                          std::istreambuf_iterator<char>()};
    engine::Image image;
    std::string error;
    if (!engine::decode_image(bytes, image, error)) return {};
    return image;
}

}  // namespace client::testing
