#include "world/world_plugin.h"

#include "state/app_state.h"
#include "world/campfire.h"
#include "world/chest.h"
#include "world/game_camera.h"
#include "world/life_cycle.h"
#include "world/props.h"
#include "world/toon.h"
#include "world/world_assets.h"

namespace client {

void world_plugin(engine::App& app) {
    // Water needs no plug-in of its own: the renderer draws every custom material.
    app.add_plugins(campfire_plugin, toon_plugin);
    app.init_resource<CameraZoom>();
    app.init_resource<MoveInput>();
    app.init_resource<PlacingDeed>();
    app.init_resource<PropBake>();
    app.init_resource<PavedTiles>();
    app.add_systems(engine::Schedule::Startup, engine::system<init_world_assets>(),
                    engine::system<setup_camera>());
    app.add_systems(engine::on_enter(AppState::Game), engine::system<setup_game>(),
                    engine::system<spawn_chest>());
    app.add_systems(engine::on_exit(AppState::Game), engine::system<teardown_game>());
    // The actors', camera's, input's, gear's and animation's systems join these per-frame ones, each with
    // its own state condition, as they are built.
    app.add_systems(engine::Schedule::Update,
                    engine::system<merge_props>().run_if(engine::in_state(AppState::Game)),
                    engine::system<rebake_house_paths>().run_if(engine::in_state(AppState::Game)));
}

}  // namespace client
