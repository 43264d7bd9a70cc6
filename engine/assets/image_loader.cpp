/*
 * Turns the bytes of a PNG or JPEG into four-channel pixels, leaving the decoding itself to
 * stb_image. The checks run from cheap to costly: total size, signature, PNG chunk lengths, the
 * dimensions in the header, then the full decode. A failed check returns false with a message and
 * leaves `out` as it was, because `out` is assigned only once the pixels exist.
 */
#include "engine/assets/image_loader.h"

#include <algorithm>
#include <array>
#include <limits>

#include <fmt/format.h>
#include <stb_image.h>

namespace engine {

namespace {

constexpr std::array<std::uint8_t, 8> kPngSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::array<std::uint8_t, 3> kJpegSignature{0xFF, 0xD8, 0xFF};

template <std::size_t N>
bool starts_with(std::span<const std::uint8_t> bytes, const std::array<std::uint8_t, N>& signature) {
    return bytes.size() >= N && std::equal(signature.begin(), signature.end(), bytes.begin());
}

// Every chunk up to IEND lies inside the file. stb_image reserves the length a chunk announces before
// reading it, so one lying length field would make it reserve up to a gigabyte for a few bytes.
bool png_chunks_fit(std::span<const std::uint8_t> bytes) {
    // The caller has already matched the signature, so `at` starts within the bytes and the
    // unsigned subtractions below cannot wrap.
    std::size_t at = kPngSignature.size();
    while (bytes.size() - at >= 8) {
        const std::size_t length = (std::size_t{bytes[at]} << 24) | (std::size_t{bytes[at + 1]} << 16) |
                                   (std::size_t{bytes[at + 2]} << 8) | bytes[at + 3];
        // With 33 bytes and `at` at 8, 17 remain after length and type: a length of 13 leaves
        // exactly the 4 for the CRC, while 14 leaves 3 and fails.
        if (length > bytes.size() - at - 8 || bytes.size() - at - 8 - length < 4) return false;  // data, CRC
        if (std::equal(bytes.begin() + static_cast<std::ptrdiff_t>(at + 4),
                       bytes.begin() + static_cast<std::ptrdiff_t>(at + 8), "IEND")) {
            return true;
        }
        // Length, type and CRC take 4 bytes each; the check above keeps the new `at` from passing
        // the end.
        at += 12 + length;
    }
    return false;
}

}  // namespace

bool decode_image(std::span<const std::uint8_t> bytes, Image& out, std::string& error) {
    // stb_image takes the length as an int, so this must precede the cast below.
    if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        error = "the image file is too large";
        return false;
    }
    // The formats asset files and glTF files use; stb_image's other decoders are never reached.
    const bool png = starts_with(bytes, kPngSignature);
    if (!png && !starts_with(bytes, kJpegSignature)) {
        error = "not a PNG or JPEG image";
        return false;
    }
    if (png && !png_chunks_fit(bytes)) {
        error = "the PNG is cut short or a chunk claims more bytes than the file holds";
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
    // The final 4 forces RGBA output whatever the file stores; `channels` still receives the
    // file's own count, so the copy below must not use it.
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
