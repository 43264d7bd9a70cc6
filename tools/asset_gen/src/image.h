#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include <glm/glm.hpp>

namespace asset_gen {

// An RGBA picture with 8 bits per channel. Drawing wraps around the edges, so patterns painted across a
// border continue on the other side and textures tile seamlessly.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

// An opaque colour.
inline glm::vec4 rgb(float r, float g, float b) {
    return {r, g, b, 1.0F};
}

Image make_image(int width, int height, glm::vec4 fill);
glm::vec4 get_pixel(const Image& image, int x, int y);
void set_pixel(Image& image, int x, int y, glm::vec4 colour);
// Paints colour over the pixel with the given coverage (0 to 1) times the colour's alpha.
void blend_pixel(Image& image, int x, int y, glm::vec4 colour, float coverage = 1.0F);

// Anti-aliased shapes in pixel coordinates (pixel centres at +0.5).
void fill_rect(Image& image, glm::vec2 lo, glm::vec2 hi, glm::vec4 colour);
void fill_ellipse(Image& image, glm::vec2 centre, glm::vec2 radii, glm::vec4 colour);
void fill_circle(Image& image, glm::vec2 centre, float radius, glm::vec4 colour);
void draw_line(Image& image, glm::vec2 a, glm::vec2 b, float width, glm::vec4 colour);
void fill_polygon(Image& image, const std::vector<glm::vec2>& points, glm::vec4 colour);

// Surrounds everything not fully transparent with a border of the given width, behind the picture.
void add_outline(Image& image, float width, glm::vec4 colour);

// Throws std::runtime_error when the file cannot be written.
void write_png(const Image& image, const std::filesystem::path& path);

}  // namespace asset_gen
