/*
 * Draws anti-aliased shapes into an 8-bit RGBA buffer and saves it as PNG. The shape functions
 * hand paint a bounding box and a signed distance function; paint turns the distance at a pixel
 * centre into coverage, and blend_pixel mixes the colour in through get_pixel and set_pixel. These
 * find their bytes with index_of, which wraps coordinates. Colours are floats from 0 to 1 outside
 * the buffer, with alpha kept separate from the colour channels.
 */
#include "image.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <fmt/format.h>
#include <fmt/std.h>
#include <stb_image_write.h>

namespace asset_gen {

namespace {

size_t index_of(const Image& image, int x, int y) {
    // The second modulo is for negative input, since % keeps the sign in C++: with width 64, x =
    // -1 gives -1, then 63, and stays 63. Width and height must not be zero.
    x = ((x % image.width) + image.width) % image.width;
    y = ((y % image.height) + image.height) % image.height;
    return (static_cast<size_t>(y) * static_cast<size_t>(image.width) + static_cast<size_t>(x)) * 4;
}

// Paints every pixel of the box whose signed distance (negative inside) the function gives.
template <typename Distance>
void paint(Image& image, glm::vec2 lo, glm::vec2 hi, glm::vec4 colour, Distance distance) {
    // One extra pixel on each side leaves room for the soft edge. The box is not clipped to the
    // image, because blend_pixel wraps what lies outside.
    const int x0 = static_cast<int>(std::floor(lo.x)) - 1, x1 = static_cast<int>(std::ceil(hi.x)) + 1;
    const int y0 = static_cast<int>(std::floor(lo.y)) - 1, y1 = static_cast<int>(std::ceil(hi.y)) + 1;
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const float d = distance(glm::vec2(static_cast<float>(x) + 0.5F, static_cast<float>(y) + 0.5F));
            // The edge is a ramp one pixel wide: d = -0.5 gives full coverage, d = 0 gives half
            // and d = 0.5 gives none.
            const float coverage = std::clamp(0.5F - d, 0.0F, 1.0F);
            if (coverage > 0.0F) blend_pixel(image, x, y, colour, coverage);
        }
    }
}

}  // namespace

Image make_image(int width, int height, glm::vec4 fill) {
    Image image{width, height,
                std::vector<uint8_t>(static_cast<size_t>(width) * static_cast<size_t>(height) * 4)};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) set_pixel(image, x, y, fill);
    }
    return image;
}

glm::vec4 get_pixel(const Image& image, int x, int y) {
    const size_t i = index_of(image, x, y);
    return glm::vec4(image.rgba[i], image.rgba[i + 1], image.rgba[i + 2], image.rgba[i + 3]) / 255.0F;
}

void set_pixel(Image& image, int x, int y, glm::vec4 colour) {
    const size_t i = index_of(image, x, y);
    // Adding 0.5 makes the truncating cast round to nearest: 0.5 becomes 128, and 1.0 becomes
    // 255.5 and is cut to 255, so the clamp keeps the result within a byte.
    const glm::vec4 c = glm::clamp(colour, 0.0F, 1.0F) * 255.0F + 0.5F;
    for (int k = 0; k < 4; ++k) image.rgba[i + static_cast<size_t>(k)] = static_cast<uint8_t>(c[k]);
}

void blend_pixel(Image& image, int x, int y, glm::vec4 colour, float coverage) {
    const glm::vec4 under = get_pixel(image, x, y);
    const float a = std::clamp(colour.a * coverage, 0.0F, 1.0F);
    const float out_a = a + under.a * (1.0F - a);
    // Both layers are fully transparent here, and the division below would be by zero.
    if (out_a <= 0.0F) return;
    // Each colour is weighted by its alpha and the sum divided by the new alpha, so the hidden
    // colour of a transparent pixel does not bleed in: half-covered red over alpha 0 stays pure
    // red with alpha 0.5.
    const glm::vec3 rgb = (glm::vec3(colour) * a + glm::vec3(under) * under.a * (1.0F - a)) / out_a;
    set_pixel(image, x, y, glm::vec4(rgb, out_a));
}

void fill_rect(Image& image, glm::vec2 lo, glm::vec2 hi, glm::vec4 colour) {
    const glm::vec2 centre = (lo + hi) * 0.5F, half = (hi - lo) * 0.5F;
    paint(image, lo, hi, colour, [&](glm::vec2 p) {
        const glm::vec2 d = glm::abs(p - centre) - half;
        // The first term measures points outside, the second points inside. For example, d = (3,
        // 4) gives 5, and d = (-2, -1) gives -1, the distance to the nearest side.
        return glm::length(glm::max(d, 0.0F)) + std::min(std::max(d.x, d.y), 0.0F);
    });
}

void fill_ellipse(Image& image, glm::vec2 centre, glm::vec2 radii, glm::vec4 colour) {
    paint(image, centre - radii, centre + radii, colour, [&](glm::vec2 p) {
        const glm::vec2 q = (p - centre) / radii;
        // Exact for circles, an approximation otherwise. With radii (10, 5), a point 11 to the
        // right gives 0.1 * 5 = 0.5 though it is 1 away. Both radii must be non-zero.
        return (glm::length(q) - 1.0F) * std::min(radii.x, radii.y);
    });
}

void fill_circle(Image& image, glm::vec2 centre, float radius, glm::vec4 colour) {
    fill_ellipse(image, centre, glm::vec2(radius), colour);
}

void draw_line(Image& image, glm::vec2 a, glm::vec2 b, float width, glm::vec4 colour) {
    const float r = width * 0.5F;
    paint(image, glm::min(a, b) - r, glm::max(a, b) + r, colour, [&](glm::vec2 p) {
        const glm::vec2 ab = b - a;
        const float len2 = glm::dot(ab, ab);
        // Clamping t to the segment gives the line round ends. When a equals b, t stays 0 and the
        // result is a dot of diameter width.
        const float t = len2 > 0.0F ? std::clamp(glm::dot(p - a, ab) / len2, 0.0F, 1.0F) : 0.0F;
        return glm::length(p - (a + ab * t)) - r;
    });
}

void fill_polygon(Image& image, const std::vector<glm::vec2>& points, glm::vec4 colour) {
    // The list must hold at least one point.
    glm::vec2 lo = points.front(), hi = points.front();
    for (const auto& p : points) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    paint(image, lo, hi, colour, [&](glm::vec2 p) {
        float d = 1e9F;
        bool inside = false;
        // j trails i and starts at the last point, so the outline closes itself without repeating
        // the first point.
        for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
            const glm::vec2 a = points[j], b = points[i];
            const glm::vec2 ab = b - a;
            const float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0F, 1.0F);
            d = std::min(d, glm::length(p - (a + ab * t)));
            // Each edge crossed by a ray towards +x flips inside, so areas enclosed twice count as
            // outside. The first test also rules out horizontal edges, for which the division
            // would be by zero.
            if (((a.y > p.y) != (b.y > p.y)) && (p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x))
                inside = !inside;
        }
        return inside ? -d : d;
    });
}

void add_outline(Image& image, float width, glm::vec4 colour) {
    // Reading from a copy keeps border pixels already written from growing borders of their own.
    const Image source = image;
    const int reach = static_cast<int>(std::ceil(width));
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            float cover = 0.0F;
            for (int dy = -reach; dy <= reach; ++dy) {
                for (int dx = -reach; dx <= reach; ++dx) {
                    const int sx = x + dx, sy = y + dy;
                    // Unlike the shapes, the outline does not wrap: neighbours beyond the edge are
                    // ignored.
                    if (sx < 0 || sy < 0 || sx >= image.width || sy >= image.height) continue;
                    const float falloff = std::clamp(
                        width + 0.5F - std::sqrt(static_cast<float>(dx * dx + dy * dy)), 0.0F, 1.0F);
                    // The strongest neighbour wins instead of a sum. With width 2, an opaque pixel
                    // 1 away gives full cover and one 2 away gives 0.5.
                    cover = std::max(cover, get_pixel(source, sx, sy).a * falloff);
                }
            }
            // The border goes behind what is there.
            const glm::vec4 above = get_pixel(source, x, y);
            set_pixel(image, x, y, glm::vec4(colour.r, colour.g, colour.b, colour.a * cover));
            blend_pixel(image, x, y, above);
        }
    }
}

void write_png(const Image& image, const std::filesystem::path& path) {
    std::filesystem::create_directories(path.parent_path());
    if (stbi_write_png(path.string().c_str(), image.width, image.height, 4, image.rgba.data(),
                       image.width * 4) == 0) {
        throw std::runtime_error(fmt::format("cannot write {}", path));
    }
}

}  // namespace asset_gen
