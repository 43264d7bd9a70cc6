// What the world's actors cost the CPU on the benchmark-scale world (200 characters, 500 mobs, 60 NPCs,
// 100 corpses, 50 houses), with the asset pack's models:
//   actors/first_sync        the frame that spawns every actor: sync_entities, its commands, and the
//                            instancing of every model (spawn_scenes and its commands); no GL
//   actors/steady_frame      one later frame of our actor systems together: sync, glide, both corpse
//                            systems, the attack trigger, the character animation and the follow camera,
//                            with a new snapshot (everyone a small step further) every 12 frames, as a
//                            live server sends them at 60 frames a second, or every frame
//   actors/<system>          the same frame for one of them (or the two corpse systems, or the attack trigger
//                            with the animation) alone, the others run untimed before it
// The engine's own frame work (transform propagation, animation sampling) is left out of the timing.
// Needs the built asset pack.
#include <stdexcept>
#include <type_traits>
#include <vector>

#include <benchmark/benchmark.h>

#include "arrived_world.h"
#include "engine/app/app.h"
#include "engine/assets/asset_plugin.h"
#include "engine/scene/scene_spawner.h"
#include "engine/time/time.h"
#include "engine/transform/transform.h"
#include "state/session.h"
#include "world/actor_motion.h"
#include "world/character_anim.h"
#include "world/corpses.h"
#include "world/game_camera.h"
#include "world/sync_entities.h"
#include "world/world_assets.h"

namespace world_bench {

using namespace client;
using engine::Schedule;

// The loaded world's assets and the arrived snapshot, with the systems under test in Update, the ones that
// prepare a frame in PreUpdate, the scene spawner in Last and the transform propagation in PostUpdate, run
// in that order.
struct ActorWorld {
    engine::App app;
    uint32_t step = 0;
    int64_t frames = 0;

    template <class Configure>
    explicit ActorWorld(Configure&& configure) {
        app.add_plugins(engine::AssetPlugin{VO_ASSET_DIR});
        app.add_message<FxEvent>();
        app.init_resource<engine::Assets<engine::AnimationGraph>>();
        app.init_resource<CameraZoom>();
        insert_arrived_world(app);
        // The local player is one of the snapshot's characters.
        const game::CharacterSnapshot& me =
            app.world().resource<WorldState>().snapshot.characters.begin()->second;
        Session session;
        session.account = me.account;
        session.character = me.name;
        app.insert_resource(std::move(session));
        engine::Time time;
        time.delta = 1.0f / 60.0f;
        app.insert_resource(time);
        app.add_systems(Schedule::Startup, engine::system<init_world_assets>(),
                        engine::system<setup_camera>());
        app.run_schedule(Schedule::Startup);
        auto& server = app.world().resource<engine::AssetServer>();
        while (server.busy()) engine::update_assets(app.world());
        if (!app.world().resource<engine::Assets<engine::Scene>>().contains(
                app.world().resource<WorldAssets>().body_warrior_scene))
            throw std::runtime_error("the hero model did not load from " VO_ASSET_DIR);
        app.add_systems(Schedule::Last, engine::system<engine::spawn_scenes>());
        app.add_systems(Schedule::PostUpdate, engine::system<engine::propagate_transforms>());
        configure(app);
    }

    // The next frame's clock, and every `frames_per_snapshot` frames a new snapshot.
    void next_frame(int64_t frames_per_snapshot) {
        app.world().resource_mut<engine::Time>().elapsed += 1.0 / 60.0;
        if (++frames % frames_per_snapshot == 0)
            bench::step_bench_world(app.world().resource_mut<WorldState>().snapshot, ++step);
    }
    void frame() {
        app.run_schedule(Schedule::PreUpdate);
        app.run_schedule(Schedule::Update);
        app.run_schedule(Schedule::Last);
        app.run_schedule(Schedule::PostUpdate);
    }
    std::size_t actors() { return app.world().query<engine::Entity, engine::With<YawTarget>>().count(); }
};

// Whether F is one of the Timed functions.
template <auto F, auto... Timed>
constexpr bool among() {
    return (false || ... || [] {
        if constexpr (std::is_same_v<decltype(F), decltype(Timed)>) {
            return F == Timed;
        } else {
            return false;
        }
    }());
}

template <auto F, auto... Timed>
void add_actor_system(engine::App& app) {
    app.add_systems(among<F, Timed...>() ? Schedule::Update : Schedule::PreUpdate, engine::system<F>());
}

// The world plug-in's actor systems in its order: the Timed ones in Update, the others in PreUpdate.
template <auto... Timed>
void actor_systems(engine::App& app) {
    add_actor_system<sync_entities, Timed...>(app);
    add_actor_system<lerp_to_target, Timed...>(app);
    add_actor_system<corpse_tumble_system, Timed...>(app);
    add_actor_system<corpse_ground_system, Timed...>(app);
    add_actor_system<trigger_attack_anims, Timed...>(app);
    add_actor_system<animate_walks, Timed...>(app);
    add_actor_system<camera_follow, Timed...>(app);
}

void first_sync(benchmark::State& state) {
    ActorWorld w(actor_systems<sync_entities>);
    engine::World& world = w.app.world();
    std::size_t actors = 0;
    std::size_t entities = 0;
    for (auto _ : state) {
        w.app.run_schedule(Schedule::Update);
        w.app.run_schedule(Schedule::Last);
        state.PauseTiming();
        actors = w.actors();
        entities = world.entity_count();
        std::vector<engine::Entity> spawned;
        for (const engine::Entity e : world.query<engine::Entity, engine::With<YawTarget>>())
            spawned.push_back(e);
        for (const engine::Entity e : spawned) world.despawn(e);
        state.ResumeTiming();
    }
    state.counters["actors"] = static_cast<double>(actors);
    state.counters["entities"] = static_cast<double>(entities);
}
BENCHMARK(first_sync)->Name("actors/first_sync")->Unit(benchmark::kMillisecond);

// Frames per run of a steady benchmark: each also propagates the transforms of some 25,000 entities
// untimed, which a time-based count of runs would multiply by thousands for the shortest systems.
constexpr int64_t STEADY_FRAMES = 1200;

// Every actor spawned and animated for half a second; then each iteration is one frame at 60 a second,
// with a new snapshot every `frames_per_snapshot` frames (12: one each 0.2 s, as a live server sends them;
// 1: the worst case), timing the systems in Update.
template <auto... Timed>
void steady(benchmark::State& state) {
    const int64_t frames_per_snapshot = state.range(0);
    ActorWorld w(actor_systems<Timed...>);
    for (int i = 0; i < 30; ++i) {
        w.next_frame(1);
        w.frame();
    }
    for (auto _ : state) {
        state.PauseTiming();
        w.next_frame(frames_per_snapshot);
        w.app.run_schedule(Schedule::PreUpdate);
        state.ResumeTiming();
        w.app.run_schedule(Schedule::Update);
        state.PauseTiming();
        w.app.run_schedule(Schedule::Last);
        w.app.run_schedule(Schedule::PostUpdate);
        state.ResumeTiming();
    }
    state.counters["actors"] = static_cast<double>(w.actors());
}

BENCHMARK(steady<sync_entities, lerp_to_target, corpse_tumble_system, corpse_ground_system,
                 trigger_attack_anims, animate_walks, camera_follow>)
    ->Name("actors/steady_frame")
    ->ArgName("frames_per_snapshot")
    ->Arg(12)
    ->Arg(1)
    ->Iterations(STEADY_FRAMES)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(steady<sync_entities>)
    ->Name("actors/sync_entities")
    ->ArgName("frames_per_snapshot")
    ->Arg(12)
    ->Arg(1)
    ->Iterations(STEADY_FRAMES)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(steady<lerp_to_target>)
    ->Name("actors/lerp_to_target")
    ->Arg(12)
    ->Iterations(STEADY_FRAMES)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(steady<corpse_tumble_system, corpse_ground_system>)
    ->Name("actors/corpse_systems")
    ->Arg(12)
    ->Iterations(STEADY_FRAMES)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(steady<trigger_attack_anims, animate_walks>)
    ->Name("actors/animation")
    ->Arg(12)
    ->Iterations(STEADY_FRAMES)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(steady<camera_follow>)
    ->Name("actors/camera_follow")
    ->Arg(12)
    ->Iterations(STEADY_FRAMES)
    ->Unit(benchmark::kMicrosecond);

}  // namespace world_bench
