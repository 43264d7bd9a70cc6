#pragma once

#include <string>
#include <string_view>

namespace engine {

inline constexpr int kMaxPointLights = 16;

// The standard material's vertex stage.
std::string_view standard_vertex_source();
// What every fragment stage of a standard-material program starts with: inputs, uniforms and helpers
// (see the contract block in standard_shader.cpp).
std::string_view standard_fragment_prelude();
// The standard fragment body (a main() written against the prelude).
std::string_view standard_fragment_main();

// Full fragment source: the prelude, then `main_source` (the standard body or a replacement, e.g. a
// toon stage read from the asset folder).
std::string standard_fragment_source(std::string_view main_source);

}  // namespace engine
