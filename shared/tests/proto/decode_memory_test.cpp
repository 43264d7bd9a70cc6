// What a decode may build in memory: the budget charged per element, entry and text, and an allocation
// failure ending the decode as an error instead of the program.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <limits>
#include <new>
#include <optional>
#include <string>
#include <variant>

#include "proto/wire.h"

namespace {

// While set below the maximum, every allocation above this many bytes fails. This replaces the global
// allocation functions for the whole test program; unset, they behave as the standard ones.
std::atomic<size_t> fail_allocations_above{std::numeric_limits<size_t>::max()};

}  // namespace

void* operator new(size_t size) {
    if (size > fail_allocations_above.load(std::memory_order_relaxed)) throw std::bad_alloc();
    if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
    throw std::bad_alloc();
}
// Not inlined: GCC would otherwise pair a `new` it sees with the `free` inside and warn.
[[gnu::noinline]] void operator delete(void* block) noexcept {
    std::free(block);
}
[[gnu::noinline]] void operator delete(void* block, size_t) noexcept {
    std::free(block);
}

namespace game {
namespace {

using M = ServerMessage;

std::vector<uint8_t> player_data_with_empty_slots(size_t slots) {
    M::PlayerData data;
    data.inventory.slots.resize(slots);
    return encode_server_message(data);
}

std::vector<uint8_t> chat_of(size_t text_bytes) {
    return encode_server_message(M::Chat{"s", std::string(text_bytes, 'x'), 1, false});
}

TEST(DecodeMemory, EveryDecodeIsChargedAndStopsAtItsBudget) {
    struct Case {
        const char* name;
        std::vector<uint8_t> payload;
        size_t budget;
        std::optional<WireError> error;
        size_t least_memory;  // what a successful decode must at least have been charged
    };
    const Case cases[] = {
        // One byte each on the wire, a whole stack's room each in memory.
        {"a megabyte of empty slots", player_data_with_empty_slots(1'000'000), DECODE_MEMORY_BUDGET,
         memory_budget_spent(DECODE_MEMORY_BUDGET), 0},
        {"a thousand empty slots", player_data_with_empty_slots(1000), DECODE_MEMORY_BUDGET, std::nullopt,
         1000 * sizeof(std::optional<ItemStack>)},
        {"a megabyte of text", chat_of(1'000'000), DECODE_MEMORY_BUDGET, std::nullopt, 1'000'000},
        {"a text over a small budget", chat_of(1000), 500, memory_budget_spent(500), 0},
    };
    for (const Case& c : cases) {
        auto result = decode_server_message(c.payload, c.budget);
        if (c.error) {
            ASSERT_TRUE(std::holds_alternative<WireError>(result)) << c.name;
            EXPECT_EQ(std::get<WireError>(result), *c.error) << c.name;
            continue;
        }
        ASSERT_TRUE(std::holds_alternative<Decoded<ServerMessage>>(result)) << c.name;
        const size_t memory = std::get<Decoded<ServerMessage>>(result).memory;
        EXPECT_GE(memory, c.least_memory) << c.name;
        EXPECT_LE(memory, c.budget) << c.name;
    }
    EXPECT_EQ(to_text(memory_budget_spent(500)),
              "OtherString(\"decoded message needs more than 500 bytes of memory\")");
}

TEST(DecodeMemory, AFailedAllocationIsADecodeError) {
    const std::vector<uint8_t> payload = chat_of(64 * 1024);
    fail_allocations_above = 16 * 1024;
    auto result = decode_server_message(payload);
    fail_allocations_above = std::numeric_limits<size_t>::max();
    ASSERT_TRUE(std::holds_alternative<WireError>(result));
    EXPECT_EQ(to_text(std::get<WireError>(result)), "OtherString(\"out of memory while decoding\")");

    EXPECT_TRUE(std::holds_alternative<Decoded<ServerMessage>>(decode_server_message(payload)));
}

}  // namespace
}  // namespace game
