// What acting on the world costs the CPU on the benchmark-scale world (200 characters, 500 mobs, 60 NPCs,
// 100 corpses, 50 houses, 40 depleted nodes), seen through the follow camera over the local player in a
// 1920 x 1080 window:
//   interaction/pick_click         one left click's pick: every actor and every tree and boulder within
//                                  reach of the local player projected and weighed, the target set
//   interaction/ring_follow        one frame of the target ring under a mob, the last of all actors
//   interaction/effects_frame      one frame of the combat effects with this many attacks reported every
//                                  frame, each with a swing (alive 0.3 s) and a number (alive 1 s): 4 a
//                                  frame keep some 72 swings and 240 numbers alive, 32 some 580 and 1,920;
//                                  the new ones spawned, every one turned or raised and faded, the spent
//                                  removed with their materials
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "arrived_world.h"
#include "effects/combat_fx.h"
#include "engine/app/app.h"
#include "engine/asset_data/assets.h"
#include "engine/input/button_input.h"
#include "engine/input/input_events.h"
#include "engine/render/camera.h"
#include "engine/time/time.h"
#include "engine/ui/ui_context.h"
#include "items/house_rules.h"
#include "map/island_map.h"
#include "net/net_client.h"
#include "state/session.h"
#include "world/camera_offset.h"
#include "world/game_camera.h"
#include "world/picking.h"
#include "world/target_ring.h"

namespace world_bench {

using namespace client;
using engine::Schedule;

constexpr glm::vec2 VIEWPORT{1920.0f, 1080.0f};

glm::vec3 on_ground(game::Vec2 at) {
    return {at.x, game::ground_height(at.x, at.y), at.y};
}

// The arrived snapshot's actors as the world keeps them for picking and the ring (an id and the server's
// position), the first character as the local player, and the follow camera over it.
struct ActingWorld {
    engine::App app;
    game::Vec2 me;

    ActingWorld() {
        engine::World& w = app.world();
        insert_arrived_world(app);
        const game::WorldSnapshot& snapshot = w.resource<WorldState>().snapshot;
        for (const auto& [key, c] : snapshot.characters)
            w.spawn(EntityId{EntityId::Player{key}}, RenderTarget{on_ground(c.position)});
        for (const auto& [id, m] : snapshot.npcs)
            w.spawn(EntityId{EntityId::Npc{id}}, RenderTarget{on_ground(m.position)});
        for (const auto& [id, c] : snapshot.corpses)
            w.spawn(EntityId{EntityId::Corpse{id}}, RenderTarget{on_ground(c.position)});
        for (const game::HouseSnapshot& h : snapshot.houses) {
            const game::Footprint fp = game::house_footprint_of(h.kind, h.facing, h.tx, h.ty);
            const game::Vec2 at{static_cast<float>(fp.x) + static_cast<float>(fp.w) * 0.5f,
                                static_cast<float>(fp.y) + static_cast<float>(fp.h) * 0.5f};
            w.spawn(EntityId{EntityId::House{h.tx, h.ty}}, RenderTarget{on_ground(at)});
        }
        for (const auto& [id, m] : snapshot.mobs)
            w.spawn(EntityId{EntityId::Mob{id}}, RenderTarget{on_ground(m.position)});

        const game::CharacterSnapshot& local = snapshot.characters.begin()->second;
        me = local.position;
        Session session;
        session.account = local.account;
        session.character = local.name;
        app.insert_resource(std::move(session));
        const engine::Transform camera = follow_transform(on_ground(me), DEFAULT_CAM_OFFSET, 1.0f);
        w.spawn(engine::Camera{}, engine::GlobalTransform{camera.compute_matrix()}, GameCamera{});
        engine::ui::UiContext ui;
        ui.viewport = VIEWPORT;
        app.insert_resource(std::move(ui));
    }
};

void pick_click(benchmark::State& state) {
    ActingWorld a;
    engine::World& w = a.app.world();
    engine::ButtonInput<engine::MouseButton> buttons;
    buttons.press(engine::MouseButton::Left);
    w.insert_resource(std::move(buttons));
    // A step east of the player: among the crowd of the town, where the nearest of many wins.
    const glm::vec2 cursor = VIEWPORT / 2.0f + glm::vec2(40.0f, 0.0f);
    w.insert_resource(engine::CursorState{cursor, cursor, true});
    w.init_resource<PlacingDeed>();
    w.init_resource<UiHovered>();
    w.init_resource<PickResult>();
    w.init_resource<CurrentTarget>();
    w.init_resource<SelectedHouse>();
    w.init_resource<NetClient>();
    a.app.add_systems(Schedule::Update, engine::system<pick_system>());
    int64_t hits = 0;
    for (auto _ : state) {
        a.app.run_schedule(Schedule::Update);
        hits += w.resource<PickResult>().hit ? 1 : 0;
    }
    state.counters["hit"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(pick_click)->Name("interaction/pick_click")->Unit(benchmark::kMicrosecond);

void ring_follow(benchmark::State& state) {
    ActingWorld a;
    engine::World& w = a.app.world();
    w.init_resource<engine::Assets<engine::Mesh>>();
    w.init_resource<engine::Assets<engine::StandardMaterial>>();
    uint32_t last_mob = 0;  // spawned last, so met last by every walk over the actors
    for (const auto& [id, m] : w.resource<WorldState>().snapshot.mobs) last_mob = id;
    w.insert_resource(CurrentTarget{game::TargetType::Mob, std::to_string(last_mob)});
    a.app.add_systems(Schedule::Startup, engine::system<spawn_target_ring>());
    a.app.add_systems(Schedule::Update, engine::system<update_target_ring>());
    a.app.run_schedule(Schedule::Startup);
    for (auto _ : state) a.app.run_schedule(Schedule::Update);
    const engine::Visibility shown = w.query<const engine::Visibility&, engine::With<TargetRing>>().single();
    if (shown != engine::Visibility::Inherited) state.SkipWithError("the ring did not find its mob");
}
BENCHMARK(ring_follow)->Name("interaction/ring_follow")->Unit(benchmark::kMicrosecond);

// The spent swings' materials go at the end of each frame, as the asset plug-in lets them go.
void release_materials(engine::ResMut<engine::Assets<engine::StandardMaterial>> materials) {
    materials->release_unused();
}

void effects_frame(benchmark::State& state) {
    const auto attacks_per_frame = static_cast<uint32_t>(state.range(0));
    ActingWorld a;
    engine::World& w = a.app.world();
    w.init_resource<engine::Assets<engine::Mesh>>();
    w.init_resource<engine::Assets<engine::StandardMaterial>>();
    engine::Time time;
    time.delta = 1.0f / 60.0f;
    w.insert_resource(time);
    a.app.add_message<FxEvent>();
    a.app.add_systems(Schedule::Startup, engine::system<init_effects>());
    a.app.add_systems(Schedule::Update, engine::system<spawn_fx>(), engine::system<update_fx>());
    a.app.add_systems(Schedule::Last, engine::system<release_materials>());
    // Attackers and their targets drawn in turn from the snapshot's mobs and characters.
    const game::WorldSnapshot& snapshot = w.resource<WorldState>().snapshot;
    std::vector<FxEvent> attacks;
    auto character = snapshot.characters.begin();
    for (const auto& [id, m] : snapshot.mobs) {
        if (character == snapshot.characters.end()) character = snapshot.characters.begin();
        attacks.push_back(FxEvent{FxEvent::Attack{game::TargetType::Mob, std::to_string(id), m.position,
                                                  character->second.position, 7}});
        ++character;
    }
    std::size_t next = 0;
    const auto report = [&] {
        auto& messages = w.resource_mut<engine::Messages<FxEvent>>();
        for (uint32_t i = 0; i < attacks_per_frame; ++i) messages.write(attacks[next++ % attacks.size()]);
    };
    // Past the first second every kind of effect is alive at its steady count.
    for (int i = 0; i < 90; ++i) {
        report();
        a.app.update();
    }
    for (auto _ : state) {
        report();
        a.app.update();
    }
    state.counters["swings"] =
        static_cast<double>(w.query<engine::Entity, engine::With<SwordSwing>>().count());
    state.counters["numbers"] =
        static_cast<double>(w.query<engine::Entity, engine::With<FloatingNumber>>().count());
}
BENCHMARK(effects_frame)
    ->Name("interaction/effects_frame")
    ->ArgName("attacks_per_frame")
    ->Arg(4)
    ->Arg(32)
    ->Unit(benchmark::kMicrosecond);

}  // namespace world_bench
