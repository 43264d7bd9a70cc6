// What the gear on 200 heroes costs the CPU, with the asset pack's hero and item models:
//   gear/attach_every_slot   200 bare heroes dressed at once in an item for every slot that shows one (two
//                            hands and seven worn slots, 21 models each): the frame that hangs the models
//                            (the attachment and the instancing of the item scenes) and the next one, which
//                            cuts two-sided armour to its side
//   gear/nothing_changed     a later frame of the attachment and the pruning with nothing changed: every
//   shown
//                            model kept at its grip, one look per slot per hero
// Transform propagation is left out of the timing. Needs the built asset pack.
#include <stdexcept>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/app/app.h"
#include "engine/assets/asset_plugin.h"
#include "engine/scene/scene_spawner.h"
#include "engine/transform/transform.h"
#include "state/client_state.h"
#include "world/gear_attach.h"
#include "world/grips.h"
#include "world/world_assets.h"

namespace world_bench {

using namespace client;
using engine::Schedule;

constexpr int HEROES = 200;

const game::EquipmentMap EVERY_SLOT{
    {"MainHand", "Sword_12"},    {"OffHand", "Shield_12"},      {"Head", "Plate_Head_12"},
    {"Chest", "Plate_Chest_12"}, {"Legs", "Plate_Legs_12"},     {"Feet", "Plate_Feet_12"},
    {"Hands", "Plate_Hands_12"}, {"Wrists", "Plate_Wrists_12"}, {"Back", "Cloak_12"},
};

// 200 warriors standing in a grid, their models spawned and their anchors found, every item model loaded.
struct GearWorld {
    engine::App app;
    std::vector<engine::Entity> heroes;

    GearWorld() {
        app.add_plugins(engine::AssetPlugin{VO_ASSET_DIR});
        app.init_resource<WorldState>();
        app.init_resource<WeaponGrip>();
        app.init_resource<ShieldGrip>();
        app.init_resource<DaggerGrip>();
        app.init_resource<HeldGrips>();
        app.init_resource<WornGrips>();
        app.add_systems(Schedule::Startup, engine::system<init_world_assets>());
        app.run_schedule(Schedule::Startup);
        engine::World& world = app.world();
        std::vector<engine::Handle<engine::Scene>> items;  // kept so the loaded models stay
        for (const auto& [slot, item] : EVERY_SLOT)
            items.push_back(load_item(world.resource_mut<engine::AssetServer>(), item));
        auto& server = world.resource<engine::AssetServer>();
        while (server.busy()) engine::update_assets(world);
        for (const auto& item : items)
            if (!server.is_loaded(item))
                throw std::runtime_error("an item model did not load from " VO_ASSET_DIR);

        app.add_systems(Schedule::Update, engine::system<weapon_attach_system>(),
                        engine::system<worn_prune_system>());
        app.add_systems(Schedule::Last, engine::system<engine::spawn_scenes>());
        app.add_systems(Schedule::PostUpdate, engine::system<engine::propagate_transforms>());
        const engine::Handle<engine::Scene> warrior = world.resource<WorldAssets>().hero_for("Warrior").scene;
        for (int i = 0; i < HEROES; ++i) {
            const glm::vec3 at(static_cast<float>(i % 20) * 2.0f, 0.0f, static_cast<float>(i / 20) * 2.0f);
            heroes.push_back(world.spawn(engine::SceneRoot{warrior}, engine::Transform::from_translation(at),
                                         GearAttach{}, PreviewEquipment{}));
        }
        for (int i = 0; i < 3; ++i) frame();
        for (const engine::Entity hero : heroes) {
            const GearAttach* gear = world.get<GearAttach>(hero);
            if (!gear || !gear->walked) throw std::runtime_error("a hero model did not spawn");
        }
    }

    void dress(const game::EquipmentMap& equipment) {
        for (const engine::Entity hero : heroes) {
            if (PreviewEquipment* worn = app.world().get_mut<PreviewEquipment>(hero))
                worn->equipment = equipment;
        }
    }
    void frame() {
        app.run_schedule(Schedule::Update);
        app.run_schedule(Schedule::Last);
        app.run_schedule(Schedule::PostUpdate);
    }
    std::size_t count_models() {
        engine::World& world = app.world();
        return world.query<engine::Entity, engine::With<WeaponModel>>().count() +
               world.query<engine::Entity, engine::With<OffhandModel>>().count() +
               world.query<engine::Entity, engine::With<WornPiece>>().count();
    }
};

void attach_every_slot(benchmark::State& state) {
    GearWorld w;
    std::size_t models = 0;
    for (auto _ : state) {
        state.PauseTiming();
        w.dress({});
        w.frame();
        w.dress(EVERY_SLOT);
        state.ResumeTiming();
        w.app.run_schedule(Schedule::Update);
        w.app.run_schedule(Schedule::Last);
        state.PauseTiming();
        w.app.run_schedule(Schedule::PostUpdate);
        state.ResumeTiming();
        w.app.run_schedule(Schedule::Update);
        state.PauseTiming();
        w.app.run_schedule(Schedule::Last);
        w.app.run_schedule(Schedule::PostUpdate);
        models = w.count_models();
        state.ResumeTiming();
    }
    state.counters["heroes"] = HEROES;
    state.counters["models"] = static_cast<double>(models);
}
BENCHMARK(attach_every_slot)->Name("gear/attach_every_slot")->Unit(benchmark::kMillisecond);

void nothing_changed(benchmark::State& state) {
    GearWorld w;
    w.dress(EVERY_SLOT);
    for (int i = 0; i < 3; ++i) w.frame();
    for (auto _ : state) {
        w.app.run_schedule(Schedule::Update);
        state.PauseTiming();
        w.app.run_schedule(Schedule::Last);
        w.app.run_schedule(Schedule::PostUpdate);
        state.ResumeTiming();
    }
    state.counters["heroes"] = HEROES;
    state.counters["models"] = static_cast<double>(w.count_models());
}
BENCHMARK(nothing_changed)->Name("gear/nothing_changed")->Iterations(2000)->Unit(benchmark::kMicrosecond);

}  // namespace world_bench
