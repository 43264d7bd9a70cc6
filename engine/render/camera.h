#pragma once

#include <cstdint>

#include <glm/mat4x4.hpp>

#include "engine/asset_data/color.h"
#include "engine/asset_data/handle.h"
#include "engine/asset_data/image.h"

namespace engine {

struct PerspectiveProjection {
    float fov_y = 0.7853982f;  // radians
    float z_near = 0.1f;
    float z_far = 1000.0f;
};

// A 3D camera; its view comes from its owner's transform (looking along -Z).
struct Camera {
    PerspectiveProjection projection;
    Handle<Image> target;  // an image made as a render target; invalid: the window
    Color clear_color = Color::srgb(0.17f, 0.17f, 0.2f);
    std::int32_t order = 0;  // lower orders draw first
    bool active = true;
    std::uint32_t layers = 1;  // the render layers it draws (render_layers.h); 1 is the default layer
    bool shadows = true;       // false: no shadow pass for this camera, its view is drawn unshadowed
};

// Aspect is width / height of the target.
glm::mat4 projection_matrix(const PerspectiveProjection& p, float aspect);

}  // namespace engine
