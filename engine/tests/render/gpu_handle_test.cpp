/*
 * Checks the rules of a GpuPool's generational handles: a removed object's handle stays dead after
 * its slot is reused, handles that were never issued find nothing, and handles of different tags
 * cannot be swapped.
 */
#include "engine/render/gpu_handle.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

struct TestTag;
struct OtherTag;
using Pool = GpuPool<TestTag, int>;

TEST(GpuPool, stale_handle_never_reaches_the_object_that_reused_its_slot) {
    Pool pool;
    const Pool::Handle first = pool.insert(1);
    ASSERT_TRUE(pool.remove(first).has_value());
    const Pool::Handle second = pool.insert(2);
    EXPECT_EQ(second.index, first.index);            // the slot is reused...
    EXPECT_NE(second.generation, first.generation);  // ...under a new generation
    EXPECT_EQ(pool.get(first), nullptr);
    // A stale remove must leave the new occupant alone, which the lookup and the size of 1 below
    // confirm.
    EXPECT_FALSE(pool.remove(first).has_value());
    const int* value = pool.get(second);
    EXPECT_EQ(value ? *value : -1, 2);
    EXPECT_EQ(pool.size(), 1u);
}

TEST(GpuPool, default_and_out_of_range_handles_name_nothing) {
    Pool pool;
    // With one live object inside, the failed lookups cannot be put down to an empty pool.
    pool.insert(5);
    EXPECT_EQ(pool.get(Pool::Handle{}), nullptr);
    EXPECT_EQ(pool.get(Pool::Handle{42, 1}), nullptr);
}

TEST(GpuHandle, handles_of_different_kinds_do_not_mix) {
    static_assert(!std::is_convertible_v<GpuHandle<TestTag>, GpuHandle<OtherTag>>);
    // Constructible is the wider test: it rules out explicit conversion as well.
    static_assert(!std::is_constructible_v<GpuHandle<OtherTag>, GpuHandle<TestTag>>);
}

}  // namespace
}  // namespace engine
