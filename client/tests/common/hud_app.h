#pragma once
// The headless client in the world with its HUD built, driven like ScreenApp, for tests of the HUD.

#include <string>

#include "common/screen_app.h"
#include "engine/ecs/commands.h"
#include "engine/ui/components.h"
#include "state/client_state.h"

namespace client::testing {

struct HudApp : ScreenApp {
    HudApp() { go(AppState::Game); }

    template <class... Terms>
    std::size_t count() {
        return world().query<engine::Entity, Terms...>().count();
    }
    template <class Marker>
    engine::Entity node() {
        return single<Marker>();
    }
    engine::ui::ComputedNode layout(engine::Entity e) { return get<engine::ui::ComputedNode>(e); }
    engine::ui::Node style(engine::Entity e) { return get<engine::ui::Node>(e); }
    // Drawn: neither the node nor any ancestor is hidden.
    bool shown(engine::Entity e) {
        for (const engine::Entity* at = &e; at; at = parent(*at)) {
            const auto* node = world().get<engine::ui::Node>(*at);
            if (node && node->display == engine::ui::Display::None) return false;
        }
        return true;
    }
    const engine::Entity* parent(engine::Entity e) {
        const auto* p = world().get<engine::Parent>(e);
        return p ? &p->entity : nullptr;
    }
    // Runs `f(commands)` with a command queue applied at once, as a system's commands are.
    template <class F>
    auto with_commands(F&& f) {
        engine::CommandQueue queue;
        engine::Commands commands(world(), queue);
        auto result = f(commands);
        queue.apply(world());
        return result;
    }
    // The local character "ann:hero" in a received snapshot, as `change` leaves it.
    void enter_snapshot(const std::function<void(game::WorldSnapshot&)>& change = {}) {
        session().account = "ann";
        session().character = "Hero";
        WorldState& state = world().resource_mut<WorldState>();
        game::CharacterSnapshot me;
        me.key = "ann:hero";
        me.name = "Hero";
        me.level = 3;
        me.health = 90;
        me.max_health = 100;
        state.snapshot.characters[me.key] = me;
        if (change) change(state.snapshot);
        state.received = true;
        ++state.rev;
    }
};

}  // namespace client::testing
