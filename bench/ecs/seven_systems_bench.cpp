// seven_systems_16k: the same seven systems run once through the scheduler as real systems, and once as
// plain loops over queries.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <vector>

#include "bench/ecs/bench_components.h"
#include "engine/app/app.h"

namespace ecs_bench {
namespace {

using engine::App;
using engine::Entity;
using engine::Query;
using engine::Res;
using engine::ResMut;
using engine::World;

constexpr int N = 16384;
constexpr float DT = 1.0f / 60.0f;
constexpr int WIDTH = 320;
constexpr int HEIGHT = 240;

struct FrameBuffer {
    std::vector<char> cells = std::vector<char>(WIDTH * HEIGHT, ' ');
};

// Gives all entities the three basic components, strips some from a few in the third quarter, then
// turns every even-numbered entity into a player. The order matters: the last step puts back each
// Position removed earlier.
void populate(World& world) {
    std::vector<Entity> es;
    es.reserve(N);
    for (int i = 0; i < N; ++i) es.push_back(world.spawn(Position{}, Velocity{1, 1}, Data{}));
    int j = 0;
    for (int i = N / 2; i <= 3 * N / 4; ++i, ++j) {
        // Visits i = 8192, 8202, 8212 and so on, 410 entities that are all even.
        if (j % 10 != 0) continue;
        const Entity e = es[static_cast<std::size_t>(i)];
        if (i % 7 == 0) world.remove<Position>(e);
        if (i % 11 == 0) world.remove<Velocity>(e);
        if (i % 13 == 0) world.remove<Data>(e);
    }
    for (int i = 0; i < N; i += 2) {
        // Each player is seeded with its own index, so its type, stats and place are the same in
        // every run. The generator is stored in the component after these draws.
        Player player{Rng(static_cast<std::uint32_t>(i))};
        if (i == 0) {
            player.type = PlayerType::Hero;
        } else if (i % 6 == 0) {
            const int r = player.rng.range(1, 100);
            // Of 100 rolls, 1 to 3 make an Npc, 4 to 30 a Hero and the other 70 a Monster.
            player.type = r <= 3 ? PlayerType::Npc : r <= 30 ? PlayerType::Hero : PlayerType::Monster;
        } else {
            player.type = i % 4 == 0 ? PlayerType::Hero : PlayerType::Monster;
        }
        Health health;
        Damage damage;
        switch (player.type) {
            case PlayerType::Hero:
                health.maxhp = player.rng.range(5, 15);
                damage.def = player.rng.range(2, 6);
                damage.atk = player.rng.range(4, 10);
                break;
            case PlayerType::Monster:
                health.maxhp = player.rng.range(4, 12);
                damage.def = player.rng.range(2, 8);
                damage.atk = player.rng.range(3, 9);
                break;
            case PlayerType::Npc:
                health.maxhp = player.rng.range(6, 12);
                damage.def = player.rng.range(3, 8);
                damage.atk = 0;
                break;
        }
        health.hp = health.maxhp;
        // x runs from -100 to 320 and y from -100 to 240, so some players start outside the 320 by
        // 240 buffer and render_system has to skip them.
        const float x = static_cast<float>(player.rng.range(0, 420) - 100);
        const float y = static_cast<float>(player.rng.range(0, 340) - 100);
        world.insert(es[static_cast<std::size_t>(i)], player, health, damage, Sprite{'_'}, Position{x, y});
    }
}

// Checks that populate built the intended mix. Of the 410 visited entities 37 are divisible by 11
// and 32 by 13, leaving 16347 velocities and 16352 data. Positions are back at 16384 because the
// removed ones were all on even entities. Any change to populate's loops needs these numbers
// worked out again.
bool pools_as_expected(World& world) {
    return world.storage<Position>().size() == 16384 && world.storage<Velocity>().size() == 16347 &&
           world.storage<Data>().size() == 16352 && world.storage<Player>().size() == 8192 &&
           world.storage<Health>().size() == 8192 && world.storage<Damage>().size() == 8192 &&
           world.storage<Sprite>().size() == 8192;
}

// --- the seven systems ---

void movement(Query<Position&, const Velocity&> q) {
    for (auto [p, v] : q) {
        p.x += v.dx * DT;
        p.y += v.dy * DT;
    }
}

void data_system(Query<Data&> q) {
    for (Data& d : q) {
        d.thingy = (d.thingy + 1) % 1000000;
        d.dingy += 0.0001 * DT;
        d.mingy = !d.mingy;
        d.numgy = d.rng();
    }
}

void more_complex(Query<const Position&, Velocity&, Data&> q) {
    for (auto [p, v, d] : q) {
        // thingy starts at 0 in every Data and data_system adds 1 per frame, so all entities pass
        // this test in the same frame, one in ten. The new speeds lie between -7 and 9 on one axis
        // and 0 and 5 on the other.
        if (d.thingy % 10 != 0) continue;
        if (p.x > p.y) {
            v.dx = static_cast<float>(d.rng.range(3, 19) - 10);
            v.dy = static_cast<float>(d.rng.range(0, 5));
        } else {
            v.dx = static_cast<float>(d.rng.range(0, 5));
            v.dy = static_cast<float>(d.rng.range(3, 19) - 10);
        }
    }
}

// Cycles entities through dying and coming back, one branch per frame. With 4 hp and 7 damage:
// frame 1 sets Alive and damage_system then takes hp to 0, frame 2 sets Dead, frame 3 refills hp
// and sets Spawn, and the damage of that same frame leads to Dead again in frame 4.
void health_system(Query<Health&> q) {
    for (Health& h : q) {
        if (h.hp <= 0 && h.status != Status::Dead) {
            h.hp = 0;
            h.status = Status::Dead;
        } else if (h.status == Status::Dead && h.hp == 0) {
            h.hp = h.maxhp;
            h.status = Status::Spawn;
        } else if (h.hp >= h.maxhp && h.status != Status::Alive) {
            h.hp = h.maxhp;
            h.status = Status::Alive;
        } else {
            h.status = Status::Alive;
        }
    }
}

void damage_system(Query<Health&, const Damage&> q) {
    for (auto [h, d] : q) {
        // An entity is hit by its own attack less its own defence. An Npc has attack 0 and so
        // never loses health, while a Hero with 10 and 2 loses 8 a frame, stopping at 0.
        const int total = d.atk - d.def;
        if (h.hp > 0 && total > 0) h.hp = std::max(h.hp - total, 0);
    }
}

// Reads the status that health_system set earlier in the frame, so it has to run after it.
void sprite_system(Query<Sprite&, const Player&, const Health&> q) {
    for (auto [s, p, h] : q) {
        switch (h.status) {
            case Status::Alive:
                s.c = p.type == PlayerType::Hero ? '@' : p.type == PlayerType::Monster ? 'k' : 'h';
                break;
            case Status::Dead:
                s.c = '|';
                break;
            case Status::Spawn:
                s.c = '_';
                break;
        }
    }
}

void render_system(Query<const Position&, const Sprite&> q, ResMut<FrameBuffer> fb) {
    std::vector<char>& cells = fb->cells;
    for (auto [p, s] : q) {
        const int x = static_cast<int>(p.x);
        const int y = static_cast<int>(p.y);
        // Movement has no limits, so this test is what keeps the index inside the buffer. Cells
        // are stored row by row: x = 5, y = 2 is cell 645. Where entities share a cell, the last
        // one visited shows.
        if (x >= 0 && x < WIDTH && y >= 0 && y < HEIGHT) cells[static_cast<std::size_t>(y * WIDTH + x)] = s.c;
    }
}

void seven_systems_16k(benchmark::State& state) {
    App app;
    app.init_resource<FrameBuffer>();
    populate(app.world());
    // After this call the loop below runs no iterations, so a wrong workload reports an error
    // instead of a time.
    if (!pools_as_expected(app.world())) state.SkipWithError("pool sizes differ from the workload");
    // chain fixes the order the systems depend on: data before more_complex, health before damage,
    // and sprites before rendering.
    app.add_systems(engine::Schedule::Update,
                    engine::chain(engine::system<movement>(), engine::system<data_system>(),
                                  engine::system<more_complex>(), engine::system<health_system>(),
                                  engine::system<damage_system>(), engine::system<sprite_system>(),
                                  engine::system<render_system>()));
    for (auto _ : state) {
        app.update();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(seven_systems_16k)->Unit(benchmark::kMicrosecond);

void seven_systems_16k_loops(benchmark::State& state) {
    World world;
    world.init_resource<FrameBuffer>();
    populate(world);
    if (!pools_as_expected(world)) state.SkipWithError("pool sizes differ from the workload");
    const engine::SystemTicks ticks{0, 1};
    for (auto _ : state) {
        // Same systems in the same order as the chain above, called directly, so the difference
        // between the two figures is the cost of going through the app.
        movement(Query<Position&, const Velocity&>(world, ticks));
        data_system(Query<Data&>(world, ticks));
        more_complex(Query<const Position&, Velocity&, Data&>(world, ticks));
        health_system(Query<Health&>(world, ticks));
        damage_system(Query<Health&, const Damage&>(world, ticks));
        sprite_system(Query<Sprite&, const Player&, const Health&>(world, ticks));
        // render_system takes its buffer as a ResMut, so its loop is written out here on the
        // resource itself. The two bodies must stay alike for the comparison to hold.
        std::vector<char>& cells = world.resource_mut<FrameBuffer>().cells;
        for (auto [p, s] : Query<const Position&, const Sprite&>(world, ticks)) {
            const int x = static_cast<int>(p.x);
            const int y = static_cast<int>(p.y);
            if (x >= 0 && x < WIDTH && y >= 0 && y < HEIGHT)
                cells[static_cast<std::size_t>(y * WIDTH + x)] = s.c;
        }
        benchmark::ClobberMemory();
    }
}
BENCHMARK(seven_systems_16k_loops)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ecs_bench
