#include "world/world_plugin.h"

#include "engine/anim/animation_graph.h"
#include "state/app_state.h"
#include "ui/hud/hud_input.h"
#include "ui/hud/ui_hover.h"
#include "world/actor_motion.h"
#include "world/campfire.h"
#include "world/character_anim.h"
#include "world/chest.h"
#include "world/corpses.h"
#include "world/game_camera.h"
#include "world/keyboard_captured.h"
#include "world/life_cycle.h"
#include "world/movement_input.h"
#include "world/pick_result.h"
#include "world/picking.h"
#include "world/placement.h"
#include "world/props.h"
#include "world/sync_entities.h"
#include "world/target_ring.h"
#include "world/toon.h"
#include "world/world_assets.h"

namespace client {

void world_plugin(engine::App& app) {
    // Water needs no plug-in of its own: the renderer draws every custom material.
    app.add_plugins(campfire_plugin, toon_plugin, target_ring_plugin);
    app.init_resource<CameraZoom>();
    app.init_resource<MoveInput>();
    app.init_resource<KeyboardCaptured>();
    app.init_resource<PlacingDeed>();
    app.init_resource<PickResult>();
    app.init_resource<PropBake>();
    app.init_resource<PavedTiles>();
    // The characters' graphs go here, also where no animation plug-in plays them (headless runs).
    app.init_resource<engine::Assets<engine::AnimationGraph>>();
    app.add_systems(engine::Schedule::Startup, engine::system<init_world_assets>(),
                    engine::system<setup_camera>());
    app.add_systems(engine::on_enter(AppState::Game), engine::system<setup_game>(),
                    engine::system<spawn_chest>());
    app.add_systems(engine::on_exit(AppState::Game), engine::system<teardown_game>());
    const auto in_game = engine::in_state(AppState::Game);
    // No order is needed among these; the glide comes before the camera so that the camera shows this
    // frame's player position, and attack requests before the animation so that a swing starts at once.
    app.add_systems(engine::Schedule::Update, engine::system<sync_entities>().run_if(in_game),
                    engine::system<lerp_to_target>().run_if(in_game),
                    engine::system<corpse_tumble_system>().run_if(in_game),
                    engine::system<corpse_ground_system>().run_if(in_game),
                    engine::system<trigger_attack_anims>().run_if(in_game));
    // The character list's preview hero is animated too.
    app.add_systems(engine::Schedule::Update, engine::system<animate_walks>().run_if(engine::in_any_state(
                                                  AppState::Game, AppState::Characters)));
    app.add_systems(
        engine::Schedule::Update, engine::system<camera_follow>().run_if(in_game),
        engine::system<camera_zoom>().run_if(in_game), engine::system<movement_input>().run_if(in_game),
        engine::system<merge_props>().run_if(in_game), engine::system<rebake_house_paths>().run_if(in_game));
    // A click reaches the world only when the HUD's hover test let it through; the HUD's input handler
    // reads the pick, and placement comes after it, so Escape during a placement is the placement's.
    app.add_systems(
        engine::Schedule::Update,
        engine::system<pick_system>().after(ui_hover_system).before(hud_input_system).run_if(in_game),
        engine::system<placement_system>().after(hud_input_system).run_if(in_game));
}

}  // namespace client
