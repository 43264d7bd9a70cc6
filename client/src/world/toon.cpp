/*
 * Stores the toon shader's handle at start-up, then on each update visits mesh entities that lack
 * the ShadingClassified marker and swaps eligible materials. The cache is keyed by the source
 * material's id, so entities that shared a material share one toon copy as well.
 */
#include "world/toon.h"

#include "state/app_state.h"

namespace client {

void load_toon_shader(engine::Commands& commands, engine::ResMut<engine::AssetServer> server) {
    commands.insert_resource(ToonShader{server->load<engine::Shader>("shaders/toon.frag")});
}

void toonify(
    engine::Commands& commands,
    engine::Query<engine::Entity, const engine::MeshMaterial3d&, engine::Without<ShadingClassified>> meshes,
    engine::Res<engine::Assets<engine::StandardMaterial>> materials,
    engine::ResMut<engine::Assets<engine::ExtendedMaterial>> toon_materials, engine::ResMut<ToonCache> cache,
    engine::Res<ToonShader> shader) {
    for (auto [entity, material] : meshes) {
        const engine::StandardMaterial* source = materials->get(material.handle);
        if (!source) continue;  // still loading: looked at again next frame
        // Marked before the test below, so unlit or non-opaque entities also drop out of later
        // queries and keep their standard material.
        commands.entity(entity).insert(ShadingClassified{});
        if (source->unlit || source->alpha_mode != engine::AlphaMode::Opaque) continue;
        auto [slot, made] = cache->materials.try_emplace(material.handle.id());
        // The source is copied on first sight; later edits to it do not reach the toon material.
        if (made) slot->second = toon_materials->add(engine::ExtendedMaterial{*source, shader->fragment});
        commands.entity(entity).remove<engine::MeshMaterial3d>().insert(
            engine::ExtendedMaterial3d{slot->second});
    }
}

void toon_plugin(engine::App& app) {
    app.init_resource<ToonCache>();
    app.add_systems(engine::Schedule::Startup, engine::system<load_toon_shader>());
    app.add_systems(engine::Schedule::Update,
                    engine::system<toonify>().run_if(engine::in_any_state(AppState::Info, AppState::Game)));
}

}  // namespace client
