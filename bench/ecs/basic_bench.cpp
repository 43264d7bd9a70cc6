// create_16k, iterate_1m_one, iterate_1m_two, remove_add_16k, and raw-vector loops doing the same passes so
// the query figures can be judged against the machine's memory speed in the same run.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <memory>
#include <vector>

#include "bench/ecs/bench_components.h"
#include "engine/ecs/world.h"

namespace ecs_bench {
namespace {

using engine::Entity;
using engine::World;

void create_16k(benchmark::State& state) {
    for (auto _ : state) {
        // Building and destroying the world happen with the clock stopped, so only the spawns
        // count. The world lives on the heap so that reset() can destroy it inside the paused
        // part; a local would be destroyed after timing resumes.
        state.PauseTiming();
        auto world = std::make_unique<World>();
        state.ResumeTiming();
        for (int i = 0; i < 16384; ++i) {
            benchmark::DoNotOptimize(world->spawn(Position{static_cast<float>(i), 0}, Velocity{1, 1}));
        }
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(create_16k)->Unit(benchmark::kMicrosecond);

void iterate_1m_one(benchmark::State& state) {
    World world;
    for (int i = 0; i < 1048576; ++i) world.spawn(Position{});
    for (auto _ : state) {
        // The query is built anew in each pass, so its setup is part of the measured time.
        for (Position& p : world.query<Position&>()) p.x += 1;
        // Makes the compiler treat the writes as observed, so it cannot drop or merge passes.
        benchmark::ClobberMemory();
    }
}
BENCHMARK(iterate_1m_one)->Unit(benchmark::kMicrosecond);

void iterate_1m_two(benchmark::State& state) {
    World world;
    for (int i = 0; i < 1048576; ++i) world.spawn(Position{}, Velocity{});
    for (auto _ : state) {
        for (auto [p, v] : world.query<Position&, const Velocity&>()) p.x += v.dx;
        benchmark::ClobberMemory();
    }
}
BENCHMARK(iterate_1m_two)->Unit(benchmark::kMicrosecond);

void raw_vector_1m_one(benchmark::State& state) {
    std::vector<Position> positions(1048576);
    for (auto _ : state) {
        // Same element count and same addition as iterate_1m_one, but over one contiguous array,
        // which makes it the baseline for that figure.
        for (Position& p : positions) p.x += 1;
        benchmark::ClobberMemory();
    }
}
BENCHMARK(raw_vector_1m_one)->Unit(benchmark::kMicrosecond);

void raw_vector_1m_two(benchmark::State& state) {
    std::vector<Position> positions(1048576);
    std::vector<Velocity> velocities(1048576);
    for (auto _ : state) {
        // Walks two arrays in step by index, the counterpart of iterate_1m_two without any
        // matching of entities.
        for (std::size_t i = 0; i < positions.size(); ++i) positions[i].x += velocities[i].dx;
        benchmark::ClobberMemory();
    }
}
BENCHMARK(raw_vector_1m_two)->Unit(benchmark::kMicrosecond);

void remove_add_16k(benchmark::State& state) {
    World world;
    std::vector<Entity> entities;
    for (int i = 0; i < 16384; ++i) entities.push_back(world.spawn(Position{}, Velocity{}));
    for (auto _ : state) {
        // All removals come before the first insert, so each pass empties the Velocity pool and
        // fills it again. Every entity has both components at the end, ready for the next pass.
        for (Entity e : entities) world.remove<Velocity>(e);
        for (Entity e : entities) world.insert(e, Velocity{1, 1});
        benchmark::ClobberMemory();
    }
}
BENCHMARK(remove_add_16k)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ecs_bench
