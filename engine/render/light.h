#pragma once

#include <glm/vec3.hpp>

#include "engine/asset_data/color.h"

namespace engine {

// Sunlight shining along the owner's forward direction (-Z of its rotation).
struct DirectionalLight {
    Color color = Color::white();
    float illuminance = 10000.0f;  // lux
    bool shadows_enabled = false;
    float shadow_depth_bias = 0.02f;  // world units towards the light
    float shadow_normal_bias = 1.8f;  // shadow-map texels along the surface normal
};

// On a directional light's entity (defaults when absent): its one shadow cascade covers each camera's
// view from `minimum_distance` to `maximum_distance`.
struct CascadeShadowConfig {
    float minimum_distance = 0.1f;
    float maximum_distance = 90.0f;
};

// Light from a point, fading to nothing at `range`.
struct PointLight {
    Color color = Color::white();
    float intensity = 1000000.0f;  // lumens
    float range = 20.0f;
    float radius = 0.0f;
};

// Light that reaches every surface from all sides.
struct AmbientLight {
    Color color = Color::white();
    float brightness = 80.0f;  // cd/m^2
};

// The one mapping of physical light units to shader values: a camera exposure of EV100 11.6 (hazy
// sunshine), so a 12 000 lux sun gives about 3.2 (a white surface facing it reflects about 1 of it) and
// 1 cd/m^2 about 0.00027.
inline constexpr float kExposure = 1.0f / (1.2f * 3104.2f);

// Shader radiance of a directional light: illuminance (lux) times exposure.
inline glm::vec3 shader_radiance(const DirectionalLight& l) {
    return glm::vec3(l.color.linear) * l.illuminance * kExposure;
}
// Shader intensity of a point light: luminous intensity (lumens / 4 pi, candela) times exposure;
// the shader divides by the squared distance.
inline glm::vec3 shader_intensity(const PointLight& l) {
    return glm::vec3(l.color.linear) * (l.intensity / (4.0f * 3.14159265f)) * kExposure;
}
inline glm::vec3 shader_ambient(const AmbientLight& l) {
    return glm::vec3(l.color.linear) * l.brightness * kExposure;
}

}  // namespace engine
