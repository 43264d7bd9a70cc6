/*
 * Registers the FxEvent message, has init_effects build the shared swing mesh at start-up, and
 * runs spawn_fx and update_fx on Update in the Game state.
 */
#include "effects/effects_plugin.h"

#include "effects/combat_fx.h"
#include "effects/fx_event.h"
#include "state/app_state.h"

namespace client {

void effects_plugin(engine::App& app) {
    app.add_message<FxEvent>();
    app.add_systems(engine::Schedule::Startup, engine::system<init_effects>());
    const auto in_game = engine::in_state(AppState::Game);
    app.add_systems(engine::Schedule::Update, engine::system<spawn_fx>().run_if(in_game),
                    engine::system<update_fx>().run_if(in_game));
}

}  // namespace client
