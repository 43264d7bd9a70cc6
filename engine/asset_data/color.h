#pragma once

#include <glm/vec4.hpp>

namespace engine {

// One sRGB channel value (0..1) to linear light.
float srgb_to_linear(float c);
// One linear channel value (0..1) to its sRGB encoding.
float linear_to_srgb(float c);

// A colour kept in linear light; alpha is never encoded.
struct Color {
    glm::vec4 linear{1.0f, 1.0f, 1.0f, 1.0f};

    static Color srgb(float r, float g, float b, float a = 1.0f);
    static Color linear_rgb(float r, float g, float b, float a = 1.0f) { return Color{{r, g, b, a}}; }
    static Color white() { return Color{}; }
    static Color black() { return Color{{0.0f, 0.0f, 0.0f, 1.0f}}; }

    // The colour's sRGB encoding with alpha unchanged.
    glm::vec4 to_srgb() const;

    friend bool operator==(const Color&, const Color&) = default;
};

}  // namespace engine
