/*
 * The window test opens a real window, switches its modes, clears it to red and reads the saved
 * screenshot back with stb_image to compare size and colour. The image tests need no window. They
 * write small buffers and look at the first bytes of the file, or at the error text when writing
 * must fail.
 */
#include "engine/window/window.h"

#include <filesystem>

#include <epoxy/gl.h>
#include <gtest/gtest.h>
#include <stb_image.h>

#include "engine/window/image_file.h"
#include "engine/window/screenshot.h"

namespace engine {
namespace {

// The seed in front keeps runs with different seeds apart; with seed 0 the name becomes
// "0shot.png".
std::filesystem::path temp_file(const char* name) {
    return std::filesystem::temp_directory_path() /
           (std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + name);
}

TEST(Window, opens_switches_mode_and_vsync_and_saves_a_screenshot) {
    Window window;
    WindowDesc desc;
    desc.title = "window test";
    desc.width = 640;
    desc.height = 360;
    std::string error;
    ASSERT_TRUE(open_window(window, desc, error)) << error;
    EXPECT_EQ(physical_size(window), glm::uvec2(640, 360));
    EXPECT_FLOAT_EQ(scale_factor(window), 1.0f);

    // Xvfb's software GL has no swap control: then the switch is remembered and reported as failed.
    if (!set_present_mode(window, PresentMode::AutoNoVsync, error)) {
        EXPECT_NE(error.find("vsync"), std::string::npos);
    }
    EXPECT_EQ(window.desc.present_mode, PresentMode::AutoNoVsync);
    EXPECT_TRUE(set_window_mode(window, WindowMode::BorderlessFullscreen, error)) << error;
    EXPECT_EQ(window.desc.mode, WindowMode::BorderlessFullscreen);
    EXPECT_TRUE(set_window_mode(window, WindowMode::Windowed, error)) << error;

    glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    const std::filesystem::path shot = temp_file("shot.png");
    // Taken before present, since swapping leaves the back buffer's contents undefined and the red
    // could be lost.
    ASSERT_TRUE(save_screenshot(window, shot, error)) << error;
    int w = 0, h = 0, channels = 0;
    // The final 4 makes stb_image return four bytes a pixel whatever the file holds, so indices 0
    // and 1 are red and green of the top left pixel.
    stbi_uc* pixels = stbi_load(shot.string().c_str(), &w, &h, &channels, 4);
    ASSERT_NE(pixels, nullptr);
    const glm::uvec2 size = physical_size(window);
    EXPECT_EQ(w, static_cast<int>(size.x));
    EXPECT_EQ(h, static_cast<int>(size.y));
    EXPECT_EQ(pixels[0], 255);
    EXPECT_EQ(pixels[1], 0);
    stbi_image_free(pixels);
    std::filesystem::remove(shot);
    present(window);
    close_window(window);
}

TEST(ImageFile, extension_picks_the_format) {
    const std::vector<std::uint8_t> pixels(4 * 2 * 4, 200);
    struct Case {
        const char* name;
        bool ok;
        const char* magic;
    };
    // Upper case must not matter in an extension, and an unknown or absent one must be refused
    // with an error.
    for (const Case c : {Case{"a.png", true, "\x89PNG"}, Case{"a.BMP", true, "BM"},
                         Case{"a.jpg", true, "\xFF\xD8"}, Case{"a.webp", false, ""}, Case{"a", false, ""}}) {
        const std::filesystem::path path = temp_file(c.name);
        std::string error;
        EXPECT_EQ(write_image_file(path, 4, 2, pixels, error), c.ok) << c.name;
        if (c.ok) {
            std::FILE* f = std::fopen(path.string().c_str(), "rb");
            ASSERT_NE(f, nullptr);
            char head[4] = {};
            const std::size_t n = std::fread(head, 1, sizeof head, f);
            std::fclose(f);
            // Searching backwards from position 0 can match only at the start, so this tests for a
            // prefix.
            EXPECT_EQ(std::string(head, n).rfind(c.magic, 0), 0u) << c.name;
            std::filesystem::remove(path);
        } else {
            EXPECT_FALSE(error.empty());
        }
    }
}

TEST(ImageFile, pixel_count_must_match_the_size) {
    std::string error;
    // A 4 by 4 image needs 64 bytes, not 10.
    EXPECT_FALSE(write_image_file(temp_file("bad.png"), 4, 4, std::vector<std::uint8_t>(10), error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace engine
