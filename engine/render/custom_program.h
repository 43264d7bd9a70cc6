#pragma once

#include <cstdint>
#include <map>
#include <utility>

#include "engine/asset_data/assets.h"
#include "engine/asset_data/shader.h"
#include "engine/render/draw_list.h"
#include "engine/render/gpu_resources.h"

namespace engine {

struct Renderer;

// Custom materials bind their textures from this unit up, clear of the units the standard programs use.
inline constexpr std::uint32_t kFirstCustomTextureUnit = 8;

// The program built from one pair of shaders, with the shader versions it was built from. An invalid
// handle records a failed build, so it is not retried (nor logged again) until a shader changes.
struct CustomProgramCopy {
    GpuProgramHandle handle;
    std::uint64_t vertex_version = 0;
    std::uint64_t fragment_version = 0;
};

// Programs of custom materials by (vertex shader, fragment shader): materials sharing shaders share one.
using CustomPrograms = std::map<std::pair<AssetId, AssetId>, CustomProgramCopy>;

// The program for two shaders, built or rebuilt when new or changed. Invalid while a shader is not in
// the store or when they do not build (the error is logged once).
GpuProgramHandle custom_program(CustomPrograms& programs, Renderer& renderer, const Assets<Shader>& shaders,
                                AssetId vertex, AssetId fragment);

// Frees the programs whose shaders left the store.
void free_released_programs(CustomPrograms& programs, Renderer& renderer, const Assets<Shader>& shaders);

// Sets a custom material's own uniforms on the bound program (GL name `program`) and binds its textures.
// Needs a current GL context; leaves texture unit 0 active.
void set_custom_uniforms(const GpuTextures& textures, std::uint32_t program, const CustomDraw& custom);

}  // namespace engine
