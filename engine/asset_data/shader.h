#pragma once

#include <string>

namespace engine {

// GLSL source text from the asset folder.
struct Shader {
    std::string source;
};

}  // namespace engine
