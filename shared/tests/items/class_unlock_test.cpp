/*
 * Checks which classes a list of houses unlocks: Warrior needs no house, a Tavern adds Rogue and a
 * Chapel adds Priest.
 */
#include "items/class_unlock.h"

#include <gtest/gtest.h>

namespace game {
namespace {

std::vector<HouseSnapshot> houses_of(std::initializer_list<HouseKind> kinds) {
    std::vector<HouseSnapshot> houses;
    for (const HouseKind kind : kinds) {
        // Other fields keep their defaults, so the expected classes depend on the kind alone.
        HouseSnapshot house;
        house.kind = kind;
        houses.push_back(house);
    }
    return houses;
}

TEST(ClassUnlock, TavernUnlocksRogueAndChapelUnlocksPriestInClassOrder) {
    using Classes = std::vector<std::string>;
    struct Case {
        std::vector<HouseSnapshot> houses;
        Classes classes;
    };
    // Chapel listed before Tavern still gives Rogue before Priest, and two Taverns add Rogue once.
    const Case cases[] = {
        {{}, {"Warrior"}},
        {houses_of({HouseKind::House, HouseKind::House, HouseKind::House}), {"Warrior"}},
        {houses_of({HouseKind::Chapel, HouseKind::Tavern}), {"Warrior", "Rogue", "Priest"}},
        {houses_of({HouseKind::Chapel}), {"Warrior", "Priest"}},
        {houses_of({HouseKind::House, HouseKind::Tavern, HouseKind::Tavern}), {"Warrior", "Rogue"}},
    };
    for (const Case& c : cases) EXPECT_EQ(unlocked_classes(c.houses), c.classes);
}

}  // namespace
}  // namespace game
