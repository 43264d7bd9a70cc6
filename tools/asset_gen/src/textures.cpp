/*
 * Paints twelve square surface pictures in code and writes them as PNG files. Most builders start
 * from a noise ground in two colours, then lay strokes, dots, ripples or cracks over it; later
 * layers cover earlier ones, so the order of calls shapes the picture. The ground noise repeats
 * because its coordinates run over exactly one period from border to border. Seeds are fixed, and
 * the stroke, dot and crack helpers each make their own Random, so changing one such layer leaves
 * the others as they were.
 */
#include <cmath>
#include <functional>

#include "angles.h"
#include "families.h"
#include "image.h"
#include "noise.h"

namespace asset_gen {

namespace {

// The ripples divide pixel positions by 64 for a noise period of 4, and the wood divides by 32 for
// a period of 8. Both products are 256, so changing this size alone would break their repeat.
constexpr int kSize = 256;

// A ground of two colours mixed by repeating noise.
Image ground(glm::vec4 dark, glm::vec4 light, int period, uint32_t seed) {
    Image image = make_image(kSize, kSize, dark);
    // Maps the tile onto one noise period: with period 8 a pixel is 1/32 of a cell, so x = 256
    // would land on 8, the same as 0. A smaller period gives larger patches.
    const float scale = static_cast<float>(period) / static_cast<float>(kSize);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const float n =
                tile_fbm(static_cast<float>(x) * scale, static_cast<float>(y) * scale, period, 4, seed);
            const float grain =
                hash01(static_cast<uint32_t>(x), static_cast<uint32_t>(y), seed + 99) * 0.08F - 0.04F;
            // The noise is stretched for contrast: below about 0.14 it is fully dark, above about
            // 0.86 fully light, and 0.5 stays 0.5. The grain is equal in the three colour channels
            // and leaves alpha alone.
            set_pixel(image, x, y,
                      glm::mix(dark, light, std::clamp(n * 1.4F - 0.2F, 0.0F, 1.0F)) +
                          glm::vec4(glm::vec3(grain), 0));
        }
    }
    return image;
}

// Short strokes leaning this way and that: blades of grass.
void blades(Image& image, int count, glm::vec4 dark, glm::vec4 light, float length, uint32_t seed) {
    Random rng{seed};
    for (int i = 0; i < count; ++i) {
        const glm::vec2 foot(rng.range(0, kSize), rng.range(0, kSize));
        const float lean = rng.range(-0.5F, 0.5F);
        const float l = length * rng.range(0.6F, 1.2F);
        // Minus cosine points the tip towards row 0; a lean of at most 0.5 radians keeps blades
        // within about 29 degrees of upright.
        const glm::vec2 tip = foot + glm::vec2(std::sin(lean), -std::cos(lean)) * l;
        draw_line(image, foot, tip, rng.range(1.0F, 1.8F), glm::mix(dark, light, rng.next()));
    }
}

void speckles(Image& image, int count, glm::vec4 a, glm::vec4 b, float min_r, float max_r, uint32_t seed) {
    Random rng{seed};
    for (int i = 0; i < count; ++i) {
        const glm::vec2 at(rng.range(0, kSize), rng.range(0, kSize));
        const float r = rng.range(min_r, max_r);
        fill_ellipse(image, at, {r, r * rng.range(0.6F, 1.0F)}, glm::mix(a, b, rng.next()));
    }
}

// Wind ripples: bands along x, bent by noise; the period divides the tile so it repeats.
void ripples(Image& image, glm::vec4 shade, int bands, float strength, uint32_t seed) {
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const float bend =
                tile_noise(static_cast<float>(x) / 64.0F, static_cast<float>(y) / 64.0F, 4, seed) * 2.0F;
            // The y term makes a whole number of turns over the tile because bands is an int, so
            // the sine meets itself at the border.
            const float v =
                std::sin((static_cast<float>(y) / kSize * static_cast<float>(bands) + bend) * kTau);
            // Only the tops of the wave are painted. Opacity peaks at 0.4 x strength: 0.48 for the
            // desert's 1.2 and 0.24 for the beach's 0.6.
            if (v > 0.6F) blend_pixel(image, x, y, shade, (v - 0.6F) * strength);
        }
    }
}

void cracks(Image& image, int count, glm::vec4 colour, uint32_t seed) {
    Random rng{seed};
    for (int i = 0; i < count; ++i) {
        glm::vec2 p(rng.range(0, kSize), rng.range(0, kSize));
        float heading = rng.range(0, kTau);
        for (int step = 0; step < 6; ++step) {
            // The heading carries over from step to step and turns by at most 0.8 radians, so a
            // crack wanders. Six joined segments of 8 to 18 pixels give it a length of 48 to 108.
            heading += rng.range(-0.8F, 0.8F);
            const glm::vec2 q = p + glm::vec2(std::cos(heading), std::sin(heading)) * rng.range(8, 18);
            draw_line(image, p, q, 1.6F, colour);
            p = q;
        }
    }
}

Image grass() {
    Image image = ground(rgb(0.24F, 0.45F, 0.16F), rgb(0.36F, 0.6F, 0.22F), 8, 1);
    blades(image, 2600, rgb(0.18F, 0.38F, 0.12F), rgb(0.45F, 0.7F, 0.28F), 7.0F, 2);
    // The dots go on after the blades, so grass does not cover them.
    speckles(image, 14, rgb(0.95F, 0.9F, 0.4F), rgb(0.95F, 0.95F, 0.95F), 1.2F, 2.0F, 3);
    return image;
}

Image deadgrass() {
    Image image = ground(rgb(0.45F, 0.38F, 0.2F), rgb(0.6F, 0.52F, 0.3F), 8, 4);
    blades(image, 2200, rgb(0.42F, 0.34F, 0.16F), rgb(0.72F, 0.63F, 0.38F), 8.0F, 5);
    return image;
}

Image path() {
    Image image = ground(rgb(0.42F, 0.33F, 0.22F), rgb(0.56F, 0.45F, 0.31F), 8, 6);
    speckles(image, 220, rgb(0.48F, 0.45F, 0.42F), rgb(0.66F, 0.62F, 0.56F), 1.5F, 4.0F, 7);
    speckles(image, 60, rgb(0.32F, 0.25F, 0.17F), rgb(0.36F, 0.28F, 0.2F), 2.0F, 5.0F, 8);
    return image;
}

Image desert() {
    Image image = ground(rgb(0.8F, 0.66F, 0.42F), rgb(0.9F, 0.78F, 0.52F), 4, 9);
    ripples(image, rgb(0.68F, 0.54F, 0.33F), 14, 1.2F, 10);
    return image;
}

Image beach() {
    Image image = ground(rgb(0.86F, 0.8F, 0.62F), rgb(0.94F, 0.9F, 0.74F), 8, 11);
    ripples(image, rgb(0.8F, 0.73F, 0.55F), 10, 0.6F, 12);
    speckles(image, 500, rgb(0.7F, 0.64F, 0.5F), rgb(0.98F, 0.96F, 0.9F), 0.6F, 1.3F, 13);
    speckles(image, 10, rgb(0.95F, 0.85F, 0.8F), rgb(0.98F, 0.75F, 0.65F), 2.0F, 3.0F, 14);
    return image;
}

// Moves the picture down by some rows, wrapping around.
Image rolled(const Image& image, int rows) {
    Image out = image;
    for (int y = 0; y < image.height; ++y) {
        // y + rows runs past the last row, so this counts on set_pixel wrapping it round to the
        // top.
        for (int x = 0; x < image.width; ++x) set_pixel(out, x, y + rows, get_pixel(image, x, y));
    }
    return out;
}

// Floor boards: four rows of planks with grain, seams and nail heads; repeats in both directions (the
// picture is rolled so that its border runs through the middle of a plank, where the grain continues).
Image wood() {
    Image image = make_image(kSize, kSize, rgb(0.5F, 0.33F, 0.18F));
    const int rows = 4;
    const int row_height = kSize / rows;
    Random rng{15};
    for (int row = 0; row < rows; ++row) {
        const float shade = rng.range(-0.06F, 0.06F);
        const int joint = static_cast<int>(rng.range(0, kSize));
        for (int y = row * row_height; y < (row + 1) * row_height; ++y) {
            for (int x = 0; x < kSize; ++x) {
                // Distance from the plank's joint, wrapped round the tile; + kSize keeps the
                // remainder from going negative. With joint 100, x = 255 gives 155 and x = 0 gives
                // 156, so the grain runs on across the side border.
                const int along = (x - joint + kSize) % kSize;
                const float grain =
                    tile_noise(static_cast<float>(along) / 32.0F, static_cast<float>(y) / 3.0F, 8,
                               16 + static_cast<uint32_t>(row));
                // A ring comes about every 7 rows (2 pi / 0.9), and the grain bends it.
                const float rings = 0.5F + 0.5F * std::sin(static_cast<float>(y) * 0.9F + grain * 6.0F);
                const glm::vec4 c = rgb(0.52F + shade, 0.35F + shade * 0.8F, 0.19F + shade * 0.5F) -
                                    glm::vec4(glm::vec3(rings * 0.07F), 0);
                set_pixel(image, x, y, c);
            }
        }
        const float y0 = static_cast<float>(row * row_height);
        fill_rect(image, {0, y0}, {kSize, y0 + 2.0F}, rgb(0.22F, 0.13F, 0.07F));
        fill_rect(image, {static_cast<float>(joint), y0},
                  {static_cast<float>(joint) + 2.0F, y0 + static_cast<float>(row_height)},
                  rgb(0.24F, 0.15F, 0.08F));
        for (float dy : {10.0F, static_cast<float>(row_height) - 10.0F}) {
            fill_circle(image, {static_cast<float>(joint) + 8.0F, y0 + dy}, 2.2F, rgb(0.3F, 0.3F, 0.32F));
        }
    }
    // A shift of 32 puts old row 224 at the top and old row 223 at the bottom. They are neighbours
    // inside the last plank, so the dark seam no longer falls on the tile border.
    return rolled(image, row_height / 2);
}

Image darkmoss() {
    Image image = ground(rgb(0.1F, 0.2F, 0.1F), rgb(0.2F, 0.32F, 0.14F), 8, 17);
    speckles(image, 300, rgb(0.14F, 0.3F, 0.12F), rgb(0.28F, 0.42F, 0.16F), 2.0F, 5.0F, 18);
    blades(image, 600, rgb(0.08F, 0.16F, 0.08F), rgb(0.22F, 0.38F, 0.14F), 4.0F, 19);
    return image;
}

Image crag() {
    Image image = ground(rgb(0.38F, 0.37F, 0.36F), rgb(0.55F, 0.54F, 0.52F), 4, 20);
    speckles(image, 120, rgb(0.3F, 0.29F, 0.28F), rgb(0.6F, 0.6F, 0.58F), 2.0F, 6.0F, 21);
    cracks(image, 18, rgb(0.2F, 0.19F, 0.18F), 22);
    return image;
}

Image ash() {
    Image image = ground(rgb(0.18F, 0.17F, 0.17F), rgb(0.32F, 0.3F, 0.29F), 8, 23);
    speckles(image, 400, rgb(0.12F, 0.11F, 0.11F), rgb(0.45F, 0.43F, 0.4F), 0.6F, 1.8F, 24);
    speckles(image, 25, rgb(0.9F, 0.35F, 0.08F), rgb(1.0F, 0.6F, 0.15F), 0.8F, 1.4F, 25);
    return image;
}

Image snow() {
    Image image = ground(rgb(0.82F, 0.86F, 0.93F), rgb(0.97F, 0.98F, 1.0F), 4, 26);
    speckles(image, 300, rgb(1.0F, 1.0F, 1.0F), rgb(0.75F, 0.82F, 0.95F), 0.5F, 1.2F, 27);
    return image;
}

// Flagstones: a 4 x 4 grid of worn slabs with dark mortar.
Image crypt() {
    Image image = ground(rgb(0.3F, 0.29F, 0.33F), rgb(0.42F, 0.4F, 0.45F), 8, 28);
    const int cells = 4;
    const float cell = static_cast<float>(kSize) / cells;
    Random rng{29};
    for (int cy = 0; cy < cells; ++cy) {
        // Odd rows are shifted by half a slab, 32 pixels, like brickwork. Their last slab spans
        // 224 to 288, so the piece beyond 256 relies on fill_rect wrapping.
        const float offset = cy % 2 == 0 ? 0.0F : cell * 0.5F;
        for (int cx = 0; cx < cells; ++cx) {
            const glm::vec2 lo(offset + static_cast<float>(cx) * cell, static_cast<float>(cy) * cell);
            // An opacity of 0.35 lets the noise ground show through the slab tint.
            fill_rect(image, lo + 3.0F, lo + cell - 3.0F,
                      glm::vec4(glm::vec3(rng.range(-0.04F, 0.04F)) + glm::vec3(0.38F, 0.36F, 0.41F), 0.35F));
            fill_rect(image, lo, lo + glm::vec2(cell, 3.0F), rgb(0.14F, 0.13F, 0.16F));
            fill_rect(image, lo, lo + glm::vec2(3.0F, cell), rgb(0.14F, 0.13F, 0.16F));
        }
    }
    cracks(image, 8, rgb(0.18F, 0.17F, 0.2F), 30);
    return image;
}

// Water: deep blue with bright wave crests; every pattern repeats across the tile.
Image water() {
    Image image = make_image(kSize, kSize, rgb(0.1F, 0.3F, 0.5F));
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const float fx = static_cast<float>(x) / kSize, fy = static_cast<float>(y) / kSize;
            const float n = tile_fbm(fx * 4.0F, fy * 4.0F, 4, 3, 31);
            // The factors of fx and fy are whole numbers, so the phase gains full turns across the
            // tile and the waves meet at the border.
            const float waves = std::sin((fx * 3.0F + fy * 5.0F + n * 1.5F) * kTau) * 0.5F + 0.5F;
            // The 12th power thins the crests: a sine of 0.9 gives 0.28 and 0.8 gives 0.07. An
            // even power would turn troughs into crests too, hence the cut at 0.
            const float crest =
                std::pow(std::max(0.0F, std::sin((fy * 8.0F + fx * 2.0F + n * 2.0F) * kTau)), 12.0F);
            const glm::vec3 c = glm::mix(glm::vec3(0.08F, 0.27F, 0.47F), glm::vec3(0.16F, 0.42F, 0.62F),
                                         waves * 0.7F + n * 0.3F) +
                                glm::vec3(0.5F, 0.55F, 0.5F) * crest;
            set_pixel(image, x, y, glm::vec4(c, 1.0F));
        }
    }
    return image;
}

}  // namespace

void generate_textures(const std::filesystem::path& assets) {
    const std::pair<const char*, std::function<Image()>> textures[] = {
        {"beach", beach}, {"grass", grass},         {"path", path},         {"desert", desert},
        {"wood", wood},   {"deadgrass", deadgrass}, {"darkmoss", darkmoss}, {"crag", crag},
        {"ash", ash},     {"snow", snow},           {"crypt", crypt},       {"water", water},
    };
    // The table name becomes the file name. Each picture is made inside the loop and freed after
    // writing, so one is held at a time.
    for (const auto& [name, make] : textures)
        write_png(make(), assets / "textures" / (std::string(name) + ".png"));
}

}  // namespace asset_gen
