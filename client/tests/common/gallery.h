#pragma once
// Pictures that tests draw land in <build dir>/gallery/<area>/ (screens, world, hud, windows, info),
// overwritten on every run, for people to look at.

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/image_loader.h"

namespace client::testing {

inline std::filesystem::path gallery_path(std::string_view area, std::string_view file_name) {
    const std::filesystem::path folder = std::filesystem::path(VO_GALLERY_DIR) / area;
    std::filesystem::create_directories(folder);
    return folder / file_name;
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

// The red, green and blue bytes of one pixel.
inline std::array<int, 3> pixel_at(const engine::Image& image, std::uint32_t x, std::uint32_t y) {
    const size_t i = (static_cast<size_t>(y) * image.width + x) * 4;
    return {image.data.at(i), image.data.at(i + 1), image.data.at(i + 2)};
}

// Each channel within `tolerance` of the wanted byte (rounding differs between drivers).
inline bool colour_near(std::array<int, 3> got, std::array<int, 3> want, int tolerance = 2) {
    for (size_t i = 0; i < 3; ++i)
        if (std::abs(got[i] - want[i]) > tolerance) return false;
    return true;
}

// How many distinct colours (alpha aside) a picture holds, counting up to `enough`.
inline size_t distinct_colours(const engine::Image& image, size_t enough = 16) {
    std::vector<std::uint32_t> seen;
    for (size_t i = 0; i + 3 < image.data.size() && seen.size() < enough; i += 4) {
        const std::uint32_t rgb = image.data[i] | (image.data[i + 1] << 8) | (image.data[i + 2] << 16);
        if (std::find(seen.begin(), seen.end(), rgb) == seen.end()) seen.push_back(rgb);
    }
    return seen.size();
}

}  // namespace client::testing
