#pragma once

#include "engine/asset_data/handle.h"
#include "engine/asset_data/material.h"
#include "engine/asset_data/shader.h"

namespace engine {

// A standard material whose fragment stage is replaced by a shader from the asset folder; properties,
// vertex stage and passes stay the standard ones. The shader is written against the standard fragment
// prelude (see standard_shader.cpp). Until the shader is loaded, or when it does not build, the standard
// fragment stage draws it.
struct ExtendedMaterial {
    StandardMaterial base;
    Handle<Shader> fragment_shader;
};

}  // namespace engine
