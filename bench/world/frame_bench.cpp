// One frame of the client in Game on the benchmark-scale world (its 910 actors animated and drawn, 40
// depleted nodes), seen by the camera above the town (no local player), in a 1920 x 1080 window:
//   game_frame_cpu   our own work of a frame: every system, gathering the draws and planning them (culling,
//                    ordering, shadow casters); the GL calls of the submission are left out
//   game_frame_gl    the whole frame drawn and finished (glFinish), on whatever GL the display offers
// Run under a display, e.g. xvfb-run -a -s "-screen 0 1920x1080x24" bench/world_bench
#include <chrono>
#include <stdexcept>

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include "app/client_app.h"
#include "arrived_world.h"
#include "engine/anim/animation_system.h"
#include "engine/assets/asset_plugin.h"
#include "engine/render/light.h"
#include "engine/render/render_plugin.h"
#include "engine/scene/scene_spawner.h"
#include "engine/time/time.h"
#include "engine/window/window.h"
#include "engine/window/window_plugin.h"
#include "state/app_state.h"
#include "state/client_state.h"

namespace world_bench {

using namespace client;

// Gathers and plans the frame like render_system, without handing it to GL.
void extract_and_plan(engine::World& world) {
    auto& context = world.resource_mut<engine::RenderContext>();
    engine::extract_frame(world, context);
    const engine::FramePlan plan = engine::plan_frame(
        context.renderer, context.frame, engine::physical_size(world.resource<engine::Window>()));
    benchmark::DoNotOptimize(plan.views.data());
}

// The client in the world, all assets loaded and the props baked. `submit` false leaves the GL submission
// out.
struct GameApp {
    engine::App app;
    bool submit;

    explicit GameApp(bool submit_frames) : submit(submit_frames) {
        add_core_engine(app, std::nullopt);
        engine::WindowDesc desc;
        desc.visible = false;
        desc.present_mode = engine::PresentMode::AutoNoVsync;
        app.add_plugins(engine::WindowPlugin{desc}, engine::AssetPlugin{VO_ASSET_DIR}, engine::scene_plugin,
                        engine::animation_plugin);
        if (submit) {
            app.add_plugins(engine::render_plugin);
        } else {
            engine::RenderContext context;
            std::string error;
            if (!engine::init_renderer(context.renderer, error)) throw std::runtime_error(error);
            app.insert_resource(std::move(context));
            app.init_resource<engine::AmbientLight>();
            app.add_systems(engine::Schedule::Last, engine::system<extract_and_plan>());
        }
        Options options;
        options.frame_limit = 1000000;
        add_client(app, options);
        app.insert_resource(engine::ManualTimeStep{1.0 / 60.0});
        insert_arrived_world(app);
        app.update();
        app.world().resource_mut<engine::NextState<AppState>>().set(AppState::Game);
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        do {
            app.update();
        } while (app.world().resource<engine::AssetServer>().busy() &&
                 std::chrono::steady_clock::now() < give_up);
        for (int i = 0; i < 10; ++i) app.update();  // props baked, materials toon, GPU copies made
    }
};

void game_frame_cpu(benchmark::State& state) {
    GameApp game(false);
    for (auto _ : state) game.app.update();
    state.counters["items"] =
        static_cast<double>(game.app.world().resource<engine::RenderContext>().frame.items.size());
}
BENCHMARK(game_frame_cpu)->Unit(benchmark::kMillisecond);

void game_frame_gl(benchmark::State& state) {
    GameApp game(true);
    for (auto _ : state) {
        game.app.update();
        glFinish();
    }
    const auto& stats = game.app.world().resource<engine::RenderContext>().renderer.stats;
    state.counters["draws"] = stats.draws;
    state.counters["shadow_draws"] = stats.shadow_draws;
}
BENCHMARK(game_frame_gl)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace world_bench
