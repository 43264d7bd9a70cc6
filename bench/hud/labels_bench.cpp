// What the floating name labels cost a frame on the benchmark-scale world (about 900 actors: 200
// characters, 500 mobs, 60 NPCs, 100 corpses, 50 houses and the chest), headless with the whole HUD, the
// camera hanging behind the local player as the follow camera does:
//   labels_camera_still       nothing moves: every label is projected and compared, none written
//   labels_camera_moving      the camera glides as behind a walking player: every label moves every frame
//   labels_new_snapshots      the camera glides and every 12th frame (0.2 s) everyone has moved a little
//   hud_camera_moving_no_actors   the same HUD and moving camera without actors, to subtract
// Counters: labels (nodes), on_screen (labels drawn in the window), mirror_visits, draw_calls.
#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/hud/hud_app.h"
#include "engine/render/camera.h"
#include "ui/hud/name_labels.h"
#include "world/entity_id.h"
#include "world/game_camera.h"
#include "world/tile_to_world.h"

namespace {

using namespace client;
using hud_bench::HudApp;

// Where the follow camera hangs from the player at zoom 1, and how fast a walking player goes.
constexpr glm::vec3 CAMERA_OFFSET{9.9f, 20.0f, 9.9f};
constexpr float WALK_PER_FRAME = 5.0f / 60.0f;
constexpr float WALK_SPAN = 6.0f;

glm::vec3 ground(game::Vec2 at) {
    return tile_to_world(at.x, at.y);
}

std::vector<std::pair<EntityId, glm::vec3>> actors_of(const game::WorldSnapshot& w) {
    std::vector<std::pair<EntityId, glm::vec3>> out;
    for (const auto& [key, c] : w.characters) out.emplace_back(EntityId::Player{key}, ground(c.position));
    for (const auto& [id, m] : w.mobs) out.emplace_back(EntityId::Mob{id}, ground(m.position));
    for (const auto& [id, n] : w.npcs) out.emplace_back(EntityId::Npc{id}, ground(n.position));
    for (const auto& [id, c] : w.corpses) out.emplace_back(EntityId::Corpse{id}, ground(c.position));
    for (const auto& h : w.houses)
        out.emplace_back(EntityId::House{h.tx, h.ty},
                         tile_to_world(static_cast<float>(h.tx), static_cast<float>(h.ty)));
    if (w.chest) out.emplace_back(EntityId::Chest{}, ground(w.chest->position));
    return out;
}

struct LabelsApp : HudApp {
    engine::Entity camera;
    glm::vec3 focus{0.0f};
    uint64_t steps = 0;
    std::unordered_map<EntityId, engine::Entity> actors;

    explicit LabelsApp(bool with_actors) : HudApp(true) {
        engine::World& w = app.world();
        const WorldState& state = w.resource<WorldState>();
        const std::string key = w.resource<Session>().char_key();
        focus = ground(state.snapshot.characters.at(key).position);
        if (with_actors) {
            for (auto& [id, at] : actors_of(state.snapshot)) actors[id] = w.spawn(id, RenderTarget{at});
        }
        camera = w.spawn(GameCamera{}, engine::Camera{}, view_from(focus));
        for (int i = 0; i < 3; ++i) app.update();
    }
    static engine::Transform view_from(glm::vec3 player) {
        engine::Transform t = engine::Transform::from_translation(player + CAMERA_OFFSET);
        t.look_at(player + glm::vec3(0.0f, 0.6f, 0.0f), {0.0f, 1.0f, 0.0f});
        return t;
    }
    // Back and forth along a few units, so the view stays among the same actors.
    void walk() {
        const float along = std::fmod(static_cast<float>(++steps) * WALK_PER_FRAME, 2 * WALK_SPAN);
        app.world().insert(camera, view_from(focus + glm::vec3(std::min(along, 2 * WALK_SPAN - along), 0, 0)));
    }
    void count_labels(benchmark::State& state) {
        count(state);
        size_t on_screen = 0;
        for (const auto& node : app.world()
                                    .query<const engine::ui::ComputedNode&, const engine::ui::Node&,
                                           engine::With<WorldLabel>>()) {
            const auto& [box, style] = node;
            on_screen += style.display == engine::ui::Display::Flex && box.position.x + box.size.x > 0 &&
                         box.position.y + box.size.y > 0 && box.position.x < 1920 && box.position.y < 1080;
        }
        state.counters["labels"] = static_cast<double>(app.world().resource<WorldLabels>().labels.size());
        state.counters["on_screen"] = static_cast<double>(on_screen);
    }
};

void labels_camera_still(benchmark::State& state) {
    LabelsApp hud(true);
    for (auto _ : state) hud.app.update();
    hud.count_labels(state);
}
BENCHMARK(labels_camera_still)->Unit(benchmark::kMicrosecond);

void labels_camera_moving(benchmark::State& state) {
    LabelsApp hud(true);
    for (auto _ : state) {
        hud.walk();
        hud.app.update();
    }
    hud.count_labels(state);
}
BENCHMARK(labels_camera_moving)->Unit(benchmark::kMicrosecond);

void labels_new_snapshots(benchmark::State& state) {
    LabelsApp hud(true);
    // Made beforehand: the dispatcher's and the actors' work is not the labels'.
    std::vector<std::vector<std::pair<EntityId, glm::vec3>>> steps;
    game::WorldSnapshot world = hud.app.world().resource<WorldState>().snapshot;
    for (uint32_t step = 1; step <= 16; ++step) {
        bench::step_bench_world(world, step);
        steps.push_back(actors_of(world));
    }
    size_t frame = 0;
    for (auto _ : state) {
        if (++frame % 12 == 0) {
            for (const auto& [id, at] : steps[(frame / 12) % steps.size()])
                hud.app.world().insert(hud.actors.at(id), RenderTarget{at});
        }
        hud.walk();
        hud.app.update();
    }
    hud.count_labels(state);
}
BENCHMARK(labels_new_snapshots)->Unit(benchmark::kMicrosecond);

void hud_camera_moving_no_actors(benchmark::State& state) {
    LabelsApp hud(false);
    for (auto _ : state) {
        hud.walk();
        hud.app.update();
    }
    hud.count_labels(state);
}
BENCHMARK(hud_camera_moving_no_actors)->Unit(benchmark::kMicrosecond);

}  // namespace
