#pragma once
// The toon look: every mesh entity drawn with an opaque, lit standard material in the world and on the info
// screen is switched to a copy of its material whose fragment stage is the pack's toon shader.
#include <unordered_map>

#include "engine/app/app.h"
#include "engine/asset_data/assets.h"
#include "engine/asset_data/extended_material.h"
#include "engine/assets/asset_server.h"
#include "engine/ecs/query.h"
#include "engine/ecs/system_param.h"
#include "engine/render/render_plugin.h"

namespace client {

// The toon material made from each standard material; kept for the whole run.
struct ToonCache {
    std::unordered_map<engine::AssetId, engine::Handle<engine::ExtendedMaterial>> materials;
};

// The pack's toon fragment stage, loaded once at start-up.
struct ToonShader {
    engine::Handle<engine::Shader> fragment;
};

// On every mesh entity toonify has looked at, converted or not.
struct ShadingClassified {};

void load_toon_shader(engine::Commands& commands, engine::ResMut<engine::AssetServer> server);

void toonify(
    engine::Commands& commands,
    engine::Query<engine::Entity, const engine::MeshMaterial3d&, engine::Without<ShadingClassified>> meshes,
    engine::Res<engine::Assets<engine::StandardMaterial>> materials,
    engine::ResMut<engine::Assets<engine::ExtendedMaterial>> toon_materials, engine::ResMut<ToonCache> cache,
    engine::Res<ToonShader> shader);

// Runs toonify in the world and on the info screen only.
void toon_plugin(engine::App& app);

}  // namespace client
