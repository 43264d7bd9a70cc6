/*
 * Exercises World through its public calls with three small component types, then checks the order
 * in which it frees its resources. Entity tests spawn, change and despawn entities, and read back
 * both results and return values, because a call on a dead id has to fail without touching the
 * entity now in its slot. The resource test uses Recorder objects that write their number into a
 * shared list on destruction, so the list shows the teardown order.
 */
#include "engine/ecs/world.h"

#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "ecs/test_helpers.h"

namespace engine {
namespace {

struct Position {
    float x = 0, y = 0;
};
struct Velocity {
    float dx = 0, dy = 0;
};
struct Marker {};

TEST(World, stale_id_never_aliases_new_entity) {
    World world;
    const Entity first = world.spawn(Position{1, 2});
    ASSERT_TRUE(world.despawn(first));
    const Entity second = world.spawn(Position{3, 4});
    EXPECT_EQ(first.index, second.index);  // the slot is reused...
    EXPECT_NE(first, second);              // ...under a new generation
    EXPECT_FALSE(world.is_alive(first));
    EXPECT_EQ(world.get<Position>(first), nullptr);
    // A refused insert must also leave no trace: the last check of this test makes sure Velocity
    // did not land on the entity that took over the slot.
    EXPECT_FALSE(world.insert(first, Velocity{}));
    EXPECT_FALSE(world.remove<Position>(first));
    EXPECT_FALSE(world.despawn(first));
    EXPECT_EQ(testing::component<Position>(world, second).x, 3);
    EXPECT_FALSE(world.has<Velocity>(second));
}

TEST(World, markers_and_replacement) {
    World world;
    const Entity e = world.spawn(Marker{}, Position{1, 1});
    EXPECT_TRUE(world.has<Marker>(e));
    world.insert(e, Position{5, 6});
    EXPECT_EQ(testing::component<Position>(world, e).x, 5);
    EXPECT_TRUE(world.remove<Marker>(e));
    EXPECT_FALSE(world.has<Marker>(e));
    EXPECT_EQ(world.entity_count(), 1u);
}

TEST(World, const_qualified_types_name_the_same_component_and_resource) {
    World world;
    world.insert_resource(Position{7, 8});
    EXPECT_EQ(world.get_resource<const Position>(), world.get_resource<Position>());
    const Entity e = world.spawn(Velocity{1, 2});
    // The extra parentheses keep the comma between the template arguments from splitting the
    // macro's argument.
    EXPECT_EQ((world.query<const Velocity&, Has<const Velocity>>().count()), 1u);
    EXPECT_TRUE(world.has<Velocity>(e));
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// Records its name in a shared list when it is destroyed.
template <int N>
struct Recorder {
    std::vector<int>* order = nullptr;
    Recorder() = default;
    explicit Recorder(std::vector<int>& o) : order(&o) {}
    // Emptying the source keeps moved-from temporaries silent, so a value is recorded once however
    // often it is moved.
    Recorder(Recorder&& other) noexcept : order(std::exchange(other.order, nullptr)) {}
    Recorder& operator=(Recorder&& other) noexcept {
        order = std::exchange(other.order, nullptr);
        return *this;
    }
    ~Recorder() {
        if (order) order->push_back(N);
    }
};

TEST(World, resources_are_freed_last_inserted_first) {
    // Declared outside the block because the recorders write through a pointer to it while the
    // world is being destroyed.
    std::vector<int> order;
    {
        World world;
        world.insert_resource(Recorder<2>(order));  // inserted first, freed last
        world.insert_resource(Recorder<1>(order));
        world.insert_resource(Recorder<0>(order));
        world.insert_resource(Recorder<2>(order));  // a replacement keeps the first insertion's place
        order.clear();                              // the replaced value went just now
    }
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
}

}  // namespace
}  // namespace engine
