#pragma once

#include <cstdint>

#include "engine/asset_data/color.h"
#include "engine/asset_data/handle.h"
#include "engine/asset_data/image.h"

namespace engine {

enum class AlphaMode : std::uint8_t { Opaque, Mask, Blend };
enum class CullMode : std::uint8_t { Back, Front, None };

// The renderer's standard, physically based material.
struct StandardMaterial {
    Color base_color = Color::white();
    Handle<Image> base_color_texture;  // invalid: untextured
    float perceptual_roughness = 0.5f;
    bool unlit = false;
    AlphaMode alpha_mode = AlphaMode::Opaque;
    float alpha_cutoff = 0.5f;  // for AlphaMode::Mask
    CullMode cull_mode = CullMode::Back;
    Color emissive = Color::black();  // linear, added after lighting
};

inline bool is_transparent(const StandardMaterial& m) {
    return m.alpha_mode == AlphaMode::Blend;
}

}  // namespace engine
