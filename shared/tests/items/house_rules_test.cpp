/*
 * Checks how a deed name gives a house kind, and how kind and facing give a footprint.
 */
#include "items/house_rules.h"

#include <gtest/gtest.h>

namespace game {
namespace {

TEST(HouseRules, OnlyExactDeedNamesGiveAHouseKind) {
    EXPECT_EQ(house_kind_from_deed("House_Deed"), HouseKind::House);
    EXPECT_EQ(house_kind_from_deed("Chapel_Deed"), HouseKind::Chapel);
    EXPECT_EQ(house_kind_from_deed("Tavern_Deed"), HouseKind::Tavern);
    // A different case, a missing suffix or a trailing space is enough to get no kind; the name is
    // neither trimmed nor folded.
    for (const char* other : {"house_deed", "House", "Chapel_Deed ", "", "Tavern_deed"}) {
        EXPECT_EQ(house_kind_from_deed(other), std::nullopt) << other;
    }
}

TEST(HouseRules, FootprintSizeDependsOnKindAndFacing) {
    struct Case {
        HouseKind kind;
        HouseFacing facing;
        Footprint footprint;
    };
    // Facing East swaps the two sizes used for South, so the Chapel's 4 by 6 becomes 6 by 4, while
    // the position 10, 20 passes through unchanged.
    const Case cases[] = {
        {HouseKind::House, HouseFacing::South, {10, 20, 2, 3}},
        {HouseKind::House, HouseFacing::East, {10, 20, 3, 2}},
        {HouseKind::Chapel, HouseFacing::South, {10, 20, 4, 6}},
        {HouseKind::Chapel, HouseFacing::East, {10, 20, 6, 4}},
        {HouseKind::Tavern, HouseFacing::South, {10, 20, 7, 4}},
        {HouseKind::Tavern, HouseFacing::East, {10, 20, 4, 7}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(house_footprint_of(c.kind, c.facing, 10, 20), c.footprint)
            << static_cast<int>(c.kind) << "/" << static_cast<int>(c.facing);
    }
}

}  // namespace
}  // namespace game
