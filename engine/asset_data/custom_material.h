#pragma once

#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/asset_data/handle.h"
#include "engine/asset_data/image.h"
#include "engine/asset_data/material.h"
#include "engine/asset_data/shader.h"

namespace engine {

struct FloatUniform {
    std::string name;
    float value = 0.0f;
};

struct Vec4Uniform {
    std::string name;
    glm::vec4 value{0.0f};
};

struct TextureUniform {
    std::string name;  // of the sampler2D
    Handle<Image> image;
};

// A material with its own vertex and fragment shaders: two complete GLSL 330 stages from the asset folder
// and the uniforms they declare. Besides its own uniforms a program may read the renderer's per-draw,
// per-view and light uniforms of the standard contract and `uniform float u_time` (elapsed seconds).
// Blended ones draw in the transparent pass, back to front. Until both shaders and every texture are
// loaded, or when the shaders do not build (logged), the mesh is not drawn.
struct CustomMaterial {
    Handle<Shader> vertex_shader;
    Handle<Shader> fragment_shader;
    std::vector<FloatUniform> floats;
    std::vector<Vec4Uniform> vec4s;
    std::vector<TextureUniform> textures;
    AlphaMode alpha_mode = AlphaMode::Opaque;
    CullMode cull_mode = CullMode::Back;
};

}  // namespace engine
