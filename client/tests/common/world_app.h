#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <stdexcept>

#include <glm/vec2.hpp>

#include "app/client_app.h"
#include "engine/anim/animation_system.h"
#include "engine/assets/asset_plugin.h"
#include "engine/render/render_plugin.h"
#include "engine/scene/scene_spawner.h"
#include "engine/time/time.h"
#include "engine/window/window.h"
#include "engine/window/window_plugin.h"
#include "state/app_state.h"

namespace client::testing {

// A component an entity must have; throws when it does not, so a test fails instead of crashing.
template <class T>
const T& component(const engine::World& world, engine::Entity e) {
    const T* c = world.get<T>(e);
    if (!c) throw std::logic_error("an entity lacks a component the test expects");
    return *c;
}

// An asset that must be in its store.
template <class T, class H>
const T& asset(const engine::World& world, const H& handle) {
    const T* a = world.resource<engine::Assets<T>>().get(handle);
    if (!a) throw std::logic_error("an asset the test expects is not in its store");
    return *a;
}

// The client without a server: the whole app with its state machine, the world's assets read from
// `assets` (the built pack unless told otherwise), one fixed time step per frame. With a window size it
// draws into a hidden window of that size, otherwise it has no window at all. An extra log output sees
// everything logged from the first frame on.
struct WorldApp {
    engine::App app;

    explicit WorldApp(const std::filesystem::path& assets = VO_ASSET_DIR,
                      std::optional<glm::uvec2> window = std::nullopt,
                      std::optional<engine::log::LogOutput> log_output = std::nullopt) {
        add_core_engine(app, std::move(log_output));
        if (window) {
            engine::WindowDesc desc;
            desc.width = window->x;
            desc.height = window->y;
            desc.visible = false;
            desc.present_mode = engine::PresentMode::AutoNoVsync;
            app.add_plugins(engine::WindowPlugin{desc});
        }
        app.add_plugins(engine::input_plugin, engine::AssetPlugin{assets}, engine::scene_plugin);
        if (window) app.add_plugins(engine::animation_plugin, engine::render_plugin);
        Options options;
        options.frame_limit = 100000;
        add_client(app, options);
        app.insert_resource(engine::ManualTimeStep{1.0 / 60.0});
        app.update();
    }
    WorldApp(const WorldApp&) = delete;
    WorldApp& operator=(const WorldApp&) = delete;

    engine::World& world() { return app.world(); }

    // How many entities match the query terms.
    template <class... Terms>
    std::size_t count() {
        return world().query<engine::Entity, Terms...>().count();
    }

    // Requests the state and runs the frame that enters it.
    void go(AppState state) {
        world().resource_mut<engine::NextState<AppState>>().set(state);
        app.update();
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) app.update();
    }

    // Runs frames until no mesh waits for its upload (the renderer spreads them over frames).
    void frames_until_uploaded() {
        do {
            app.update();
        } while (world().resource<engine::RenderContext>().uploads_waiting > 0);
    }

    // Runs frames until every requested asset has arrived or failed.
    void load_everything() {
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        do {
            app.update();
        } while (world().resource<engine::AssetServer>().busy() &&
                 std::chrono::steady_clock::now() < give_up);
        app.update();
    }
};

}  // namespace client::testing
