/*
 * Loads PNG files from the generated pack and checks that item icons are 64 x 64 with something
 * drawn, that textures and window art exist, and that two of the textures tile. load_png turns a
 * file into a Picture, and the tests read its pixels through at. A file that cannot be opened
 * gives width 0, which the size checks report.
 */
#include <cstdlib>
#include <memory>

#include <gtest/gtest.h>
#include <stb_image.h>

#include "items/item_table.h"
#include "pack_fixture.h"

namespace asset_gen::testing {
namespace {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba;
    int at(int x, int y, int channel) const {
        return rgba[static_cast<size_t>((y * width + x) * 4 + channel)];
    }
};

Picture load_png(const std::filesystem::path& path) {
    Picture p;
    int channels = 0;
    // The 4 asks stb for RGBA whatever the file holds, which at relies on; channels just receives
    // the file's own count. The deleter frees the buffer once it is copied.
    std::unique_ptr<unsigned char, void (*)(void*)> data(
        stbi_load(path.string().c_str(), &p.width, &p.height, &channels, 4), stbi_image_free);
    if (!data) return p;
    p.rgba.assign(data.get(), data.get() + static_cast<size_t>(p.width * p.height * 4));
    return p;
}

TEST(Pictures, EveryItemIconAndTheExtraIconsExistAtIconSize) {
    std::vector<std::string> icons{"Fist01", "Campfire"};
    for (const auto& item : game::all_items()) icons.push_back(item.icon);
    for (const auto& icon : icons) {
        SCOPED_TRACE(icon);
        const Picture p = load_png(generated_pack() / "textures" / "items" / (icon + ".png"));
        EXPECT_EQ(p.width, 64);
        EXPECT_EQ(p.height, 64);
        // Not an empty square: something is drawn and the corners stay clear.
        int opaque = 0;
        for (int y = 0; y < p.height; ++y) {
            for (int x = 0; x < p.width; ++x) opaque += p.at(x, y, 3) > 128 ? 1 : 0;
        }
        // 400 of 4096 pixels, about a tenth, must be more than half opaque.
        EXPECT_GT(opaque, 400);
        EXPECT_EQ(p.at(0, 0, 3), 0);
    }
}

TEST(Pictures, TerrainWaterAndWindowArtExist) {
    // These are the names in the table of generate_textures; a new texture needs adding here to be
    // checked.
    for (const char* word : {"beach", "grass", "path", "desert", "wood", "deadgrass", "darkmoss", "crag",
                             "ash", "snow", "crypt", "water"}) {
        const Picture p = load_png(generated_pack() / "textures" / (std::string(word) + ".png"));
        EXPECT_GT(p.width, 0) << word;
        EXPECT_EQ(p.width, p.height) << word;
    }
    for (const char* word : {"BackPack", "Chest"}) {
        EXPECT_GT(load_png(generated_pack() / "textures" / "gui" / (std::string(word) + ".png")).width, 0)
            << word;
    }
}

// Mean colour difference between two columns (or rows) of pixels.
double column_step(const Picture& p, int a, int b) {
    double sum = 0;
    for (int y = 0; y < p.height; ++y) {
        for (int c = 0; c < 3; ++c) sum += std::abs(p.at(a, y, c) - p.at(b, y, c));
    }
    // Summed over the three colours but averaged over rows only, so the range is 0 to 765.
    return sum / p.height;
}

double row_step(const Picture& p, int a, int b) {
    double sum = 0;
    for (int x = 0; x < p.width; ++x) {
        for (int c = 0; c < 3; ++c) sum += std::abs(p.at(x, a, c) - p.at(x, b, c));
    }
    return sum / p.width;
}

// The repeating textures: stepping across the border changes no more than stepping inside the picture.
TEST(Pictures, WoodAndWaterRepeatWithoutASeam) {
    for (const char* word : {"wood", "water"}) {
        SCOPED_TRACE(word);
        const Picture p = load_png(generated_pack() / "textures" / (std::string(word) + ".png"));
        // Stops a failed load before pixels are read or width - 1 is used as a divisor.
        ASSERT_GT(p.width, 8);
        double inner_x = 0, inner_y = 0;
        for (int i = 1; i < p.width; ++i) {
            inner_x += column_step(p, i - 1, i);
            inner_y += row_step(p, i - 1, i);
        }
        inner_x /= p.width - 1;
        inner_y /= p.height - 1;
        // With an average inner step of 6 the border may step by 16. The fixed 4 leaves room in
        // pictures so smooth that twice the average is near 0.
        EXPECT_LE(column_step(p, p.width - 1, 0), inner_x * 2.0 + 4.0);
        EXPECT_LE(row_step(p, p.height - 1, 0), inner_y * 2.0 + 4.0);
    }
}

}  // namespace
}  // namespace asset_gen::testing
