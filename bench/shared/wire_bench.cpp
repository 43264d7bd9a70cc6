/*
 * Times the wire codec in both directions: decoding one large encoded server message, with and
 * without freeing the result, and encoding a small set of client messages. The decode benchmarks
 * share one payload, built on first use and kept for the rest of the run. Each benchmark reports
 * its throughput through set_rate and adds a minimum across repetitions.
 */
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "bench/common/bench_world.h"
#include "proto/wire.h"

namespace {

using game::ClientMessage;
using game::ServerMessage;

// The benchmark-scale world, encoded once.
const std::vector<uint8_t>& world_payload() {
    static const std::vector<uint8_t> payload = bench::bench_world_payload();
    return payload;
}

// The machines are noisy: minimums sit beside the medians.
double minimum(const std::vector<double>& values) {
    // Needs at least one value: on an empty vector this would dereference end().
    return *std::min_element(values.begin(), values.end());
}

void set_rate(benchmark::State& state, size_t bytes_per_iteration) {
    // The library multiplies the value by the iteration count and divides by the elapsed time:
    // 2,000,000 bytes an iteration and 500 iterations in one second give 2 * 500 = 1000 MB/s.
    state.counters["MB/s"] = benchmark::Counter(static_cast<double>(bytes_per_iteration) / 1e6,
                                                benchmark::Counter::kIsIterationInvariantRate);
    state.counters["payload_bytes"] = static_cast<double>(bytes_per_iteration);
}

// Decoding alone: the decoded message is freed outside the timed part.
void BM_decode_world_state(benchmark::State& state) {
    const std::vector<uint8_t>& payload = world_payload();
    // Lives outside the loop so that the decoded message can outlast the timed part of its
    // iteration.
    std::optional<game::DecodeResult<ServerMessage>> result;
    for (auto _ : state) {
        result.emplace(game::decode_server_message(payload));
        benchmark::DoNotOptimize(*result);
        state.PauseTiming();
        // Emptied while the clock is stopped; otherwise the next emplace would destroy the old
        // message on the clock.
        result.reset();
        state.ResumeTiming();
    }
    set_rate(state, payload.size());
}
BENCHMARK(BM_decode_world_state)->ComputeStatistics("min", minimum);

void BM_decode_and_free_world_state(benchmark::State& state) {
    const std::vector<uint8_t>& payload = world_payload();
    for (auto _ : state) {
        // Destroyed at the end of the loop body, so the timing includes its destructor.
        auto result = game::decode_server_message(payload);
        benchmark::DoNotOptimize(result);
    }
    set_rate(state, payload.size());
}
BENCHMARK(BM_decode_and_free_world_state)->ComputeStatistics("min", minimum);

// A typical mix of client requests, encoded one by one as the network client does.
void BM_encode_client_messages(benchmark::State& state) {
    const std::vector<ClientMessage> messages = {
        ClientMessage::Move{{0.7071f, -0.7071f}},
        ClientMessage::Move{{0.0f, 0.0f}},
        ClientMessage::SetTarget{game::TargetType::Mob, "1017", true},
        ClientMessage::AttackTarget{},
        ClientMessage::Chat{"hello everyone, anyone selling bread?"},
        ClientMessage::BuyItem{"npc_smith", "Bread", 1},
        ClientMessage::InventoryMove{3, 17, 5},
        ClientMessage::EquipItem{4, "MainHand"},
        ClientMessage::PlaceHouse{28, 482, game::HouseKind::Tavern, game::HouseFacing::East},
        ClientMessage::HouseChestDepositCoins{28, 482, 1'000'000},
    };
    // Sizes are summed in a pass of their own before timing starts.
    size_t bytes = 0;
    for (const ClientMessage& m : messages) bytes += game::encode_client_message(m).size();
    for (auto _ : state) {
        for (const ClientMessage& m : messages) {
            std::vector<uint8_t> encoded = game::encode_client_message(m);
            benchmark::DoNotOptimize(encoded.data());
        }
    }
    set_rate(state, bytes);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * messages.size()));
}
BENCHMARK(BM_encode_client_messages)->ComputeStatistics("min", minimum);

}  // namespace
