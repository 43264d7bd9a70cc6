/*
 * Checks that the pixel buffer fits the stated size, then picks an stb_image_write encoder by file
 * extension.
 */
#include "engine/window/image_file.h"

#include <algorithm>
#include <cctype>

#include <fmt/format.h>
#include <stb_image_write.h>

namespace engine {

bool write_image_file(const std::filesystem::path& path, std::uint32_t width, std::uint32_t height,
                      std::span<const std::uint8_t> rgba, std::string& error) {
    // The encoders get a bare pointer, so a short buffer would be read past its end; a 2x3 image
    // needs exactly 24 bytes. The cast makes the product size_t rather than 32-bit.
    if (width == 0 || height == 0 || rgba.size() != static_cast<std::size_t>(width) * height * 4) {
        error = "image size does not match its pixels";
        return false;
    }
    std::string ext = path.extension().string();
    // Lets ".PNG" match ".png". The unsigned char parameter matters because std::tolower is
    // undefined for negative values.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    const std::string file = path.string();
    const int w = static_cast<int>(width);
    const int h = static_cast<int>(height);
    int ok = 0;
    if (ext == ".png") {
        ok = stbi_write_png(file.c_str(), w, h, 4, rgba.data(), w * 4);
    } else if (ext == ".jpg" || ext == ".jpeg") {
        // 90 is the JPEG quality, out of 100.
        ok = stbi_write_jpg(file.c_str(), w, h, 4, rgba.data(), 90);
    } else if (ext == ".bmp") {
        ok = stbi_write_bmp(file.c_str(), w, h, 4, rgba.data());
    } else if (ext == ".tga") {
        ok = stbi_write_tga(file.c_str(), w, h, 4, rgba.data());
    } else {
        error = fmt::format("unknown image format \"{}\"", ext);
        return false;
    }
    if (!ok) {
        error = fmt::format("cannot write \"{}\"", file);
        return false;
    }
    return true;
}

}  // namespace engine
