#pragma once
// The world resources as the dispatcher leaves them once the benchmark-scale snapshot has arrived.
#include "bench/common/bench_world.h"
#include "engine/app/app.h"
#include "state/client_state.h"

namespace world_bench {

inline void insert_arrived_world(engine::App& app) {
    client::WorldState state;
    state.snapshot = bench::make_bench_world();
    state.rev = 1;
    state.received = true;
    client::DepletedNodes depleted;
    for (const game::DepletedNode& node : state.snapshot.depleted_nodes)
        depleted.tiles.emplace(node.tx, node.ty);
    app.insert_resource(std::move(depleted));
    app.insert_resource(std::move(state));
}

}  // namespace world_bench
