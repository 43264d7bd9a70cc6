/*
 * Tests decode_image on encoded images made in memory, so no image files are needed. Good PNGs
 * come from the fixture's encoder, and the refused ones are either too large or have single bytes
 * of the file changed or cut off. Each refusal is also matched against its message, which shows
 * that the intended check stopped the image and not some later decoding error.
 */
#include "engine/assets/image_loader.h"

#include <vector>

#include <gtest/gtest.h>

#include "assets/gltf_fixture.h"

namespace engine {
namespace {

// Makes a uniform image with 4 bytes per pixel. The cast comes first so that the whole product is
// computed as size_t and not as int.
std::vector<std::uint8_t> png_of_size(int width, int height) {
    const std::vector<unsigned char> pixels(static_cast<std::size_t>(width) * height * 4, 200);
    return testing::encode_png(pixels.data(), width, height);
}

TEST(DecodeImage, sides_above_the_cap_are_refused_with_the_size_named) {
    struct Case {
        int width;
        int height;
        bool decoded;
    };
    const int cap = static_cast<int>(kMaxImageSide);
    // The cap itself is allowed and one more is not, on either axis. Keeping the other side at 1
    // shows that the limit applies to each side and not to the area.
    const Case cases[] = {{cap, 1, true}, {1, cap, true}, {cap + 1, 1, false}, {1, cap + 1, false}};
    for (const Case& c : cases) {
        Image image;
        std::string error;
        EXPECT_EQ(decode_image(png_of_size(c.width, c.height), image, error), c.decoded)
            << c.width << "x" << c.height;
        if (c.decoded) {
            // The decoded pixels are tightly packed, 4 bytes each, with no padding between rows.
            EXPECT_EQ(image.data.size(), static_cast<std::size_t>(c.width) * c.height * 4);
        } else {
            EXPECT_NE(error.find(std::to_string(c.width) + " x " + std::to_string(c.height)),
                      std::string::npos)
                << error;
        }
    }
}

TEST(DecodeImage, a_huge_header_is_refused_before_decoding) {
    // A 1 x 1 PNG whose header claims 10000 x 10000 pixels: decoding would allocate 400 MB.
    std::vector<std::uint8_t> png = png_of_size(1, 1);
    // PNG stores numbers with the high byte first: 0x2710 = 10000.
    const std::uint8_t big[4] = {0x00, 0x00, 0x27, 0x10};
    // The width follows 8 signature bytes, 4 of chunk length and 4 of chunk type, which makes 16.
    std::copy(big, big + 4, png.begin() + 16);  // IHDR width
    std::copy(big, big + 4, png.begin() + 20);  // IHDR height
    Image image;
    std::string error;
    EXPECT_FALSE(decode_image(png, image, error));
    // The header checksum and the pixel data no longer match the new size either, so finding the
    // size in the message proves that this check came first.
    EXPECT_NE(error.find("10000 x 10000"), std::string::npos) << error;
}

TEST(DecodeImage, a_png_whose_chunks_leave_the_file_is_refused) {
    const std::vector<std::uint8_t> good = png_of_size(2, 2);
    std::vector<std::uint8_t> lying = good;
    // The signature takes 8 bytes and the whole IHDR chunk 4 + 4 + 13 + 4 = 25, so byte 33 is the
    // high byte of the next chunk's length.
    lying[33] = 0x10;  // the first chunk after IHDR (IDAT) claims 256 MB more than it has
    // IEND is 12 bytes: length, type and checksum. Dropping 6 leaves the length and half of the
    // type.
    const std::vector<std::uint8_t> cut(good.begin(), good.end() - 6);  // inside IEND
    for (const auto& bytes : {lying, cut}) {
        Image image;
        std::string error;
        EXPECT_FALSE(decode_image(bytes, image, error));
        EXPECT_NE(error.find("chunk"), std::string::npos) << error;
    }
}

TEST(DecodeImage, only_png_and_jpeg_are_decoded) {
    const unsigned char pixel[4] = {1, 2, 3, 255};
    std::vector<std::uint8_t> bmp;
    // stb hands the encoded bytes to the callback, with the vector passed along as its context.
    stbi_write_bmp_to_func(testing::detail::append_bytes, &bmp, 1, 1, 4, pixel);
    std::vector<std::uint8_t> jpeg;
    stbi_write_jpg_to_func(testing::detail::append_bytes, &jpeg, 1, 1, 4, pixel, 90);
    Image image;
    std::string error;
    EXPECT_FALSE(decode_image(bmp, image, error));
    EXPECT_EQ(error, "not a PNG or JPEG image");
    EXPECT_TRUE(decode_image(jpeg, image, error)) << error;
    // JPEG is lossy, so the pixel values need not come back as 1, 2, 3; the size does.
    EXPECT_EQ(image.width, 1u);
}

}  // namespace
}  // namespace engine
