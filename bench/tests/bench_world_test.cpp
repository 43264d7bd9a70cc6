/*
 * Holds the generated benchmark world to the properties the benchmarks rely on. One test walks a
 * fresh snapshot and checks its counts, keys, positions and items. Another builds it repeatedly to
 * show that equal arguments give equal worlds, then decodes the encoded payload and compares the
 * result. The last steps a copy and compares it with the untouched original. The small predicates
 * ahead of the tests supply the land, angle and text rules.
 */
#include "bench/common/bench_world.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <numbers>
#include <set>
#include <sstream>

#include <gtest/gtest.h>

#include "equipment/slot_rules.h"
#include "items/item_table.h"
#include "map/island_map.h"
#include "proto/wire.h"

namespace bench {
namespace {

// Floors before the cast because a plain cast rounds toward zero: x = -0.5 belongs to tile -1, not
// tile 0.
bool on_land(game::Vec2 p) {
    return game::tile_kind(static_cast<int32_t>(std::floor(p.x)), static_cast<int32_t>(std::floor(p.y))) !=
           game::TileKind::Water;
}

// Both ends are allowed, and a NaN fails the comparisons, so it is rejected too.
bool is_yaw(float facing) {
    return facing >= -std::numbers::pi_v<float> && facing <= std::numbers::pi_v<float>;
}

// The cast matters where char is signed: a UTF-8 byte such as 0xC3 would be negative there and
// pass as below 0x80.
bool is_ascii(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Changes A to Z only, so the bytes of a multi-byte letter stay as they are.
std::string lower_ascii(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

TEST(BenchWorld, has_the_documented_shape) {
    const game::WorldSnapshot w = make_bench_world();
    EXPECT_TRUE(w.full);
    ASSERT_EQ(w.characters.size(), size_t{BENCH_CHARACTERS});
    EXPECT_EQ(w.mobs.size(), size_t{BENCH_MOBS});
    EXPECT_EQ(w.npcs.size(), size_t{BENCH_NPCS});
    EXPECT_EQ(w.corpses.size(), size_t{BENCH_CORPSES});
    EXPECT_EQ(w.houses.size(), size_t{BENCH_HOUSES});
    EXPECT_EQ(w.depleted_nodes.size(), size_t{BENCH_DEPLETED_NODES});
    EXPECT_EQ(w.chat_log.size(), size_t{BENCH_CHAT_LINES});

    int with_buff = 0;
    int non_ascii_names = 0;
    for (const auto& [key, c] : w.characters) {
        EXPECT_EQ(key, c.key);
        EXPECT_EQ(key, lower_ascii(c.account) + ":" + lower_ascii(c.name));
        // size() counts bytes, so a two-byte letter uses up two of the 15.
        EXPECT_GE(c.name.size(), 5u) << c.name;
        EXPECT_LE(c.name.size(), 15u) << c.name;
        non_ascii_names += is_ascii(c.name) ? 0 : 1;
        with_buff += c.food_buff_end ? 1 : 0;
        EXPECT_TRUE(on_land(c.position)) << key;
        EXPECT_TRUE(is_yaw(c.facing)) << key;
        EXPECT_GE(c.health, 1);
        EXPECT_LE(c.health, c.max_health);
        ASSERT_EQ(c.equipment.size(), 6u) << key;
        for (const auto& [slot, item] : c.equipment) {
            const auto parsed = game::equip_slot_from_key(slot);
            // Stops the test here, since the next check dereferences the parsed slot.
            ASSERT_TRUE(parsed) << slot;
            EXPECT_TRUE(game::can_equip_in_slot(item, c.class_, *parsed)) << c.class_ << " " << item;
        }
    }
    EXPECT_GT(non_ascii_names, 0) << "a few names carry a two-byte letter";
    EXPECT_LT(non_ascii_names, BENCH_CHARACTERS / 5);
    // With 200 characters the target is 80 and the tolerance 20, so 60 to 100 buffs pass.
    EXPECT_NEAR(with_buff, BENCH_CHARACTERS * 40 / 100, BENCH_CHARACTERS / 10);

    std::set<game::MobKind> kinds;
    for (const auto& [id, m] : w.mobs) {
        kinds.insert(m.kind);
        EXPECT_TRUE(on_land(m.position)) << m.name;
        EXPECT_TRUE(is_yaw(m.facing));
    }
    // The set drops duplicates, so a kind that never occurs leaves it too small.
    EXPECT_EQ(kinds.size(), size_t{game::MOB_KIND_COUNT});

    int shops = 0;
    for (const auto& [id, n] : w.npcs) {
        EXPECT_TRUE(id.starts_with("vendor_")) << id;
        shops += n.has_shop ? 1 : 0;
    }
    EXPECT_EQ(shops, BENCH_NPCS / 2);

    for (const auto& [id, c] : w.corpses) {
        EXPECT_LE(c.items.size(), 3u);
        EXPECT_TRUE(w.characters.contains(c.killer));
        for (const auto& stack : c.items) EXPECT_NE(game::item_by_name(stack.name), nullptr) << stack.name;
    }

    std::set<std::pair<game::HouseKind, game::HouseFacing>> house_shapes;
    for (const auto& h : w.houses) house_shapes.insert({h.kind, h.facing});
    // Each house kind has to appear in each facing; repeated pairs count once.
    EXPECT_EQ(house_shapes.size(), size_t{game::HOUSE_KIND_COUNT * game::HOUSE_FACING_COUNT});

    ASSERT_TRUE(w.chest);
    EXPECT_EQ(w.chest->items.slots.size(), size_t{BENCH_CHEST_SLOTS});
    EXPECT_TRUE(std::all_of(w.chest->items.slots.begin(), w.chest->items.slots.end(),
                            [](const auto& slot) { return slot.has_value(); }));

    for (const auto& node : w.depleted_nodes) EXPECT_TRUE(game::prop_at(node.tx, node.ty));

    for (const auto& line : w.chat_log) {
        std::istringstream words(line.text);
        // Splits on whitespace, so repeated spaces add no words; the {} is the end-of-stream
        // iterator.
        const auto count = std::distance(std::istream_iterator<std::string>(words), {});
        EXPECT_GE(count, 2);
        EXPECT_LE(count, 14);
    }
}

TEST(BenchWorld, is_deterministic_and_survives_the_wire) {
    const game::WorldSnapshot w = make_bench_world();
    EXPECT_EQ(w, make_bench_world());
    EXPECT_NE(w, make_bench_world(2));
    const std::vector<uint8_t> payload = bench_world_payload();
    auto decoded = game::decode_server_message(payload);
    // Must hold before std::get, which throws on the wrong alternative. The message below is a
    // reference into decoded, which therefore has to outlive it.
    ASSERT_TRUE(std::holds_alternative<game::Decoded<game::ServerMessage>>(decoded));
    const auto& message = std::get<game::Decoded<game::ServerMessage>>(decoded).message;
    EXPECT_EQ(message, game::ServerMessage(game::ServerMessage::WorldState{w}));
}

TEST(BenchWorld, a_step_moves_everyone_a_little_on_land) {
    const game::WorldSnapshot before = make_bench_world();
    // Stepping changes the snapshot in place, so the original is kept for comparison.
    game::WorldSnapshot after = before;
    step_bench_world(after, 1);
    EXPECT_FALSE(after.full);
    int moved = 0;
    for (const auto& [key, c] : after.characters) {
        const game::Vec2 from = before.characters.at(key).position;
        const float distance = std::hypot(c.position.x - from.x, c.position.y - from.y);
        EXPECT_LE(distance, 0.81f) << key;
        EXPECT_TRUE(on_land(c.position)) << key;
        EXPECT_TRUE(is_yaw(c.facing)) << key;
        moved += distance > 0.0f ? 1 : 0;
    }
    // With 200 characters at least 51 must move; the others may stand still.
    EXPECT_GT(moved, BENCH_CHARACTERS / 4);
    for (const auto& [id, m] : after.mobs) {
        EXPECT_TRUE(on_land(m.position)) << id;
        EXPECT_TRUE(is_yaw(m.facing)) << id;
    }
    EXPECT_EQ(after.houses, before.houses);
    EXPECT_EQ(after.chest, before.chest);

    // The same start and step number must give the same world, so a step cannot depend on the
    // clock or on state left by an earlier call.
    game::WorldSnapshot again = before;
    step_bench_world(again, 1);
    EXPECT_EQ(again, after);
}

}  // namespace
}  // namespace bench
