#pragma once

#include "engine/assets/handle.h"
#include "engine/render/material.h"
#include "engine/render/shader.h"

namespace engine {

// A standard material whose fragment stage is replaced by a shader from the asset folder; properties,
// vertex stage and passes stay the standard ones. The shader is written against the standard fragment
// prelude (see standard_shader.cpp). Until the shader is loaded, or when it does not build, the standard
// fragment stage draws it.
struct ExtendedMaterial {
    StandardMaterial base;
    Handle<Shader> fragment_shader;
};

struct ExtendedMaterial3d {
    Handle<ExtendedMaterial> handle;
};

}  // namespace engine
