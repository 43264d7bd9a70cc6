#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "engine/window/image_file.h"

namespace client::testing {

// Pictures of a test run, for people to look at: <build>/gallery/<area>/<name>, overwritten on every run.
inline std::filesystem::path gallery_file(std::string_view area, std::string_view name) {
    const std::filesystem::path folder = std::filesystem::path(VO_GALLERY_DIR) / area;
    std::filesystem::create_directories(folder);
    return folder / name;
}

// Writes RGBA8 pixels (rows top to bottom) as a PNG into the gallery.
inline void save_to_gallery(std::string_view area, std::string_view name, std::uint32_t width,
                            std::uint32_t height, std::span<const std::uint8_t> rgba) {
    std::string error;
    EXPECT_TRUE(engine::write_image_file(gallery_file(area, name), width, height, rgba, error)) << error;
}

}  // namespace client::testing
