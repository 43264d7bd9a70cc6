/*
 * Checks EquipmentMap as a string map and as the result of decoding. The two ways of building it
 * treat a repeated key differently: an initializer list keeps the first value, from_wire the last.
 * Equality ignores order, yet iteration order is fixed and tested for from_wire.
 */
#include "equipment/equipment_map.h"

#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace game {
namespace {

using Entries = std::vector<EquipmentMap::value_type>;

TEST(EquipmentMap, AnswersTheUsualMapCalls) {
    EquipmentMap map{{"MainHand", "Sword_04"}, {"Head", "Cap"}, {"MainHand", "ignored"}};
    EXPECT_EQ(map.size(), 2u) << "a repeated key in a list keeps its first value";
    EXPECT_EQ(map.at("MainHand"), "Sword_04");
    EXPECT_TRUE(map.contains("Head"));
    EXPECT_EQ(map.count("Legs"), 0u);
    EXPECT_EQ(map.find("Legs"), map.end());
    EXPECT_THROW((void)map.at("Legs"), std::out_of_range);

    // try_emplace and insert report false for a present key and leave its value alone.
    EXPECT_FALSE(map.try_emplace("Head", "Hood").second);
    EXPECT_FALSE(map.insert({"Head", "Hood"}).second);
    EXPECT_EQ(map.at("Head"), "Cap");
    // False here means that the key was already there; the value is replaced all the same.
    EXPECT_FALSE(map.insert_or_assign("Head", "Hood").second);
    EXPECT_EQ(map.at("Head"), "Hood");
    EXPECT_TRUE(map.emplace("Back", "Cloak_04").second);

    map["Feet"] = "Boots";
    EXPECT_EQ(map.at("Feet"), "Boots");
    EXPECT_TRUE(map["Hands"].empty()) << "a missing key is added empty";
    EXPECT_EQ(map.erase("Hands"), 1u);
    EXPECT_EQ(map.erase("Hands"), 0u);
    // Left are MainHand, Head, Back and Feet.
    EXPECT_EQ(map.size(), 4u);

    EquipmentMap same_in_other_order{
        {"Feet", "Boots"}, {"Back", "Cloak_04"}, {"Head", "Hood"}, {"MainHand", "Sword_04"}};
    EXPECT_EQ(map, same_in_other_order);
    same_in_other_order["Feet"] = "Sandals";
    EXPECT_NE(map, same_in_other_order);
    EXPECT_NE(map, EquipmentMap{});
}

// A survivor sits where its last occurrence stood: with Head, Legs, Head the first Head goes and
// Legs comes first.
TEST(EquipmentMap, WireEntriesKeepTheLastOfARepeatedKey) {
    struct Case {
        const char* name;
        Entries wire;
        Entries expected;  // in wire order of the survivors
    };
    Entries many;
    // The keys cycle through Slot0, Slot1 and Slot2, so the last three entries, 997, 998 and 999,
    // are the ones that survive, as Slot1, Slot2 and Slot0.
    for (int i = 0; i < 1000; ++i) many.push_back({"Slot" + std::to_string(i % 3), std::to_string(i)});
    const Case cases[] = {
        {"empty", {}, {}},
        {"distinct", {{"Head", "a"}, {"Legs", "b"}}, {{"Head", "a"}, {"Legs", "b"}}},
        {"repeated", {{"Head", "a"}, {"Legs", "b"}, {"Head", "c"}}, {{"Legs", "b"}, {"Head", "c"}}},
        {"all the same", {{"x", "1"}, {"x", "2"}, {"x", "3"}}, {{"x", "3"}}},
        {"a long hostile list", many, {{"Slot1", "997"}, {"Slot2", "998"}, {"Slot0", "999"}}},
    };
    for (const Case& c : cases) {
        const EquipmentMap map = EquipmentMap::from_wire(c.wire);
        // Compared as vectors, since comparing the maps would not notice a wrong order.
        EXPECT_EQ(Entries(map.begin(), map.end()), c.expected) << c.name;
    }
}

}  // namespace
}  // namespace game
