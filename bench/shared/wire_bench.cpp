#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "proto/wire.h"

namespace {

using game::ClientMessage;
using game::ServerMessage;

// A name of 5 to 15 bytes that depends only on i.
std::string name_of(const char* stem, int i) {
    std::string name = fmt::format("{}{}", stem, i);
    name.resize(5 + static_cast<size_t>(i % 11), 'x');
    return name;
}

game::ItemStack stack_of(int i) {
    static const char* const NAMES[] = {"Bread", "Log", "Stone", "IronSword", "Cheese", "GoldCoin"};
    static const char* const TYPES[] = {"Food", "Material", "Material", "Equipment", "Food", "Currency"};
    return {NAMES[i % 6], 1 + i % 20, 20, TYPES[i % 6]};
}

game::EquipmentMap six_items(int i) {
    return {{"MainHand", name_of("Sword", i)}, {"OffHand", name_of("Shield", i)},
            {"Head", name_of("Helm", i)},      {"Chest", name_of("Mail", i)},
            {"Legs", name_of("Greaves", i)},   {"Feet", name_of("Boots", i)}};
}

// A busy world: 200 characters, 500 mobs, 60 NPCs, 100 corpses, 50 houses, a full chest, 100 chat lines.
game::WorldSnapshot busy_world() {
    game::WorldSnapshot s;
    for (int i = 0; i < 200; ++i) {
        std::string account = name_of("acct", i);
        std::string name = name_of("Hero", i);
        std::string key = fmt::format("{}:{}", account, name);
        s.characters[key] = {key,
                             account,
                             name,
                             i % 3 == 0   ? "Warrior"
                             : i % 3 == 1 ? "Rogue"
                                          : "Priest",
                             static_cast<uint32_t>(1 + i % 40),
                             i * 37,
                             {100.0f + i, 200.5f + i},
                             {i % 2 ? 0.7071f : 0.0f, i % 2 ? 0.7071f : 0.0f},
                             0.1f * i,
                             50 + i,
                             100 + i,
                             i % 4 == 0 ? std::optional<double>(1.7e9 + i) : std::nullopt,
                             i % 7 == 0,
                             i % 5 == 0,
                             six_items(i)};
    }
    for (uint32_t i = 0; i < 500; ++i) {
        auto n = static_cast<int>(i);
        s.mobs[1000 + i] = {1000 + i,
                            name_of("Mob", n),
                            static_cast<game::MobKind>(i % 12),
                            {10.0f + n, 20.0f},
                            0.01f * n,
                            10 + n,
                            100 + n,
                            1 + n % 30};
    }
    for (int i = 0; i < 60; ++i) {
        std::string id = name_of("npc", i);
        s.npcs[id] = {id,        name_of("Vendor", i), static_cast<uint32_t>(i % 10), {5.0f * i, 7.0f}, 1.0f,
                      i % 2 == 0};
    }
    for (int i = 0; i < 100; ++i) {
        s.chat_log.push_back({name_of("Hero", i), fmt::format("line {} of the chat, saying hello to all", i),
                              1'700'000'000 + i});
    }
    for (int i = 0; i < 20; ++i) s.depleted_nodes.push_back({i, 2 * i, 0.5f * i});
    for (int i = 0; i < 50; ++i) {
        s.houses.push_back({4 * i, 300 + i, static_cast<game::HouseKind>(i % 3),
                            static_cast<game::HouseFacing>(i % 2), name_of("acct", i), name_of("Hero", i)});
    }
    game::ChestSnapshot chest{{160.0f, 288.0f}, {{}, 60}, 123'456};
    for (int i = 0; i < 60; ++i) chest.items.slots.emplace_back(stack_of(i));
    s.chest = chest;
    for (uint32_t i = 0; i < 100; ++i) {
        auto n = static_cast<int>(i);
        s.corpses[5000 + i] = {5000 + i,
                               static_cast<game::MobKind>(i % 12),
                               name_of("Mob", n),
                               {1.0f * n, 2.0f * n},
                               name_of("Hero", n),
                               {stack_of(n), stack_of(n + 1)},
                               7 * n};
    }
    s.full = true;
    s.houses_rev = 17;
    s.chest_rev = 42;
    return s;
}

const std::vector<uint8_t>& world_payload() {
    static const std::vector<uint8_t> payload =
        game::encode_server_message(ServerMessage{ServerMessage::WorldState{busy_world()}});
    return payload;
}

// The machines are noisy: minimums sit beside the medians.
double minimum(const std::vector<double>& values) {
    return *std::min_element(values.begin(), values.end());
}

void set_rate(benchmark::State& state, size_t bytes_per_iteration) {
    state.counters["MB/s"] = benchmark::Counter(static_cast<double>(bytes_per_iteration) / 1e6,
                                                benchmark::Counter::kIsIterationInvariantRate);
    state.counters["payload_bytes"] = static_cast<double>(bytes_per_iteration);
}

// Decoding alone: the decoded message is freed outside the timed part.
void BM_decode_world_state(benchmark::State& state) {
    const std::vector<uint8_t>& payload = world_payload();
    std::optional<game::DecodeResult<ServerMessage>> result;
    for (auto _ : state) {
        result.emplace(game::decode_server_message(payload));
        benchmark::DoNotOptimize(*result);
        state.PauseTiming();
        result.reset();
        state.ResumeTiming();
    }
    set_rate(state, payload.size());
}
BENCHMARK(BM_decode_world_state)->ComputeStatistics("min", minimum);

void BM_decode_and_free_world_state(benchmark::State& state) {
    const std::vector<uint8_t>& payload = world_payload();
    for (auto _ : state) {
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
