// One frame of the client in Game on the benchmark-scale world (its 910 actors animated and drawn, 40
// depleted nodes), seen by the camera above the town (no local player), in a 1920 x 1080 window:
//   game_frame_cpu   our own work of a frame: every system, gathering the draws and planning them (culling,
//                    ordering, shadow casters); the GL calls of the submission are left out
//   game_frame_gl    the whole frame drawn and finished (glFinish), on whatever GL the display offers
//   game_frame_busy_cpu   our own work of a frame at full load: the local player stands by the shared chest
//                    with the HUD, the name labels and all six item windows open (full contents), and
//                    every 12th frame (0.2 s) a new snapshot arrives in which everyone has moved; the UI is
//                    laid out and drawn into its lists, its GL pass and the 3D submission are left out.
//                    Timed by the main thread's CPU time, so that other programs on the machine weigh
//                    less. Counters: frame_median_ms, frame_p99_ms over the run's frames, peak_rss_mb (the
//                    process's peak resident memory so far: run this case alone for its own figure)
// Run under a display, e.g. xvfb-run -a -s "-screen 0 1920x1080x24" bench/world_bench
#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <vector>

#include <sys/resource.h>
#include <time.h>

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include "app/client_app.h"
#include "arrived_world.h"
#include "bench/windows/all_windows.h"
#include "engine/anim/animation_system.h"
#include "engine/assets/asset_plugin.h"
#include "engine/render/light.h"
#include "engine/render/render_plugin.h"
#include "engine/render/subtree_culling.h"
#include "engine/scene/scene_spawner.h"
#include "engine/time/time.h"
#include "engine/ui/font.h"
#include "engine/ui/mirror.h"
#include "engine/ui/ui_context.h"
#include "engine/ui/ui_systems.h"
#include "engine/window/window.h"
#include "engine/window/window_plugin.h"
#include "state/app_state.h"
#include "state/client_state.h"
#include "state/session.h"

namespace world_bench {

using namespace client;

// Gathers and plans the frame like render_system, without handing it to GL, and culls what it did not see.
void extract_and_plan(engine::World& world) {
    auto& context = world.resource_mut<engine::RenderContext>();
    engine::extract_frame(world, context);
    const engine::FramePlan plan = engine::plan_frame(
        context.renderer, context.frame, engine::physical_size(world.resource<engine::Window>()));
    benchmark::DoNotOptimize(plan.views.data());
    engine::cull_subtrees(world, plan);
}

// The UI plug-in's CPU work (layout, draw lists) without its GL pass.
void add_ui_without_gl(engine::App& app) {
    engine::ui::UiContext context;
    context.font = std::make_unique<engine::ui::Font>(
        engine::ui::load_font(std::string(VO_ASSET_DIR) + "/fonts/DejaVuSans.ttf"));
    app.insert_resource(std::move(context));
    app.add_systems(engine::Schedule::PreUpdate, engine::system<engine::ui::ui_interaction_system>());
    app.add_systems(engine::Schedule::PostUpdate,
                    engine::chain(engine::system<engine::ui::ui_mirror_system>(),
                                  engine::system<engine::ui::ui_layout_system>()));
    app.add_systems(engine::Schedule::Last, engine::system<engine::ui::ui_draw_system>());
}

// The first character by key, standing still by the shared chest with everything in reach: the local
// player whose windows are open.
std::string place_local_player(game::WorldSnapshot& world) {
    std::string key = world.characters.begin()->first;
    for (const auto& [k, c] : world.characters) key = std::min(key, k);
    game::CharacterSnapshot& me = world.characters.at(key);
    me.position = {bench_windows::HERE.x, bench_windows::HERE.y};
    me.direction = {};
    return key;
}

enum class Workload {
    TownView,  // the camera above the town, no local player, no UI
    Busy,      // a local player with the HUD, labels and all six windows open
};

// The client in the world, all assets loaded and the props baked. `submit` false leaves the GL submission
// out.
struct GameApp {
    engine::App app;
    bool submit;
    uint32_t snapshots = 0;

    explicit GameApp(bool submit_frames, Workload workload = Workload::TownView) : submit(submit_frames) {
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
        if (workload == Workload::Busy) add_ui_without_gl(app);
        add_client(app, options);
        app.insert_resource(engine::ManualTimeStep{1.0 / 60.0});
        insert_arrived_world(app);
        if (workload == Workload::Busy) {
            game::WorldSnapshot& world = app.world().resource_mut<WorldState>().snapshot;
            const std::string key = place_local_player(world);
            Session session;
            session.account = key.substr(0, key.find(':'));
            session.character = key.substr(key.find(':') + 1);
            bench_windows::add_window_owners(world, session.account);
            app.insert_resource(std::move(session));
            bench_windows::insert_window_contents(app);
        }
        app.update();
        app.world().resource_mut<engine::NextState<AppState>>().set(AppState::Game);
        app.update();
        if (workload == Workload::Busy)
            app.world().resource_mut<HudFlags>() = bench_windows::all_windows_open();
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        do {
            app.update();
        } while (app.world().resource<engine::AssetServer>().busy() &&
                 std::chrono::steady_clock::now() < give_up);
        for (int i = 0; i < 10; ++i) app.update();  // props baked, materials toon
        // GPU copies made (the renderer spreads them over frames)
        while (app.world().resource<engine::RenderContext>().uploads_waiting > 0) app.update();
    }

    // Everyone a step further, arriving as the dispatcher hands a snapshot over.
    void next_snapshot() {
        engine::World& world = app.world();
        WorldState& state = world.resource_mut<WorldState>();
        bench::step_bench_world(state.snapshot, ++snapshots);
        ++state.rev;
        DepletedNodes& depleted = world.resource_mut<DepletedNodes>();
        depleted.tiles.clear();
        for (const game::DepletedNode& node : state.snapshot.depleted_nodes)
            depleted.tiles.emplace(node.tx, node.ty);
    }
};

// The CPU time of this thread: what the frame itself cost, whatever else the machine runs meanwhile.
double thread_cpu_seconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double peak_rss_mb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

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

constexpr int FRAMES_PER_SNAPSHOT = 12;

void game_frame_busy_cpu(benchmark::State& state) {
    GameApp game(false, Workload::Busy);
    std::vector<double> frame_ms;
    frame_ms.reserve(static_cast<size_t>(state.max_iterations));
    int frame = 0;
    for (auto _ : state) {
        if (++frame % FRAMES_PER_SNAPSHOT == 0) game.next_snapshot();
        const double start = thread_cpu_seconds();
        game.app.update();
        const double took = thread_cpu_seconds() - start;
        state.SetIterationTime(took);
        frame_ms.push_back(took * 1000.0);
    }
    std::sort(frame_ms.begin(), frame_ms.end());
    state.counters["frame_median_ms"] = frame_ms[frame_ms.size() / 2];
    state.counters["frame_p99_ms"] = frame_ms[std::min(frame_ms.size() - 1, frame_ms.size() * 99 / 100)];
    state.counters["peak_rss_mb"] = peak_rss_mb();
    state.counters["items"] =
        static_cast<double>(game.app.world().resource<engine::RenderContext>().frame.items.size());
    size_t windows = 0;
    for ([[maybe_unused]] const GameWindow& w : game.app.world().query<const GameWindow&>()) ++windows;
    state.counters["windows"] = static_cast<double>(windows);
    state.counters["ui_nodes"] =
        static_cast<double>(game.app.world().resource<engine::ui::UiContext>().tree.nodes.size());
}
// 600 frames: ten seconds of play, 50 snapshots, enough frames for the 99th percentile.
BENCHMARK(game_frame_busy_cpu)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(600);

}  // namespace world_bench
