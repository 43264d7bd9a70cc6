/*
 * Derives the playable classes from the kinds of the houses: each kind is only tested for
 * presence, so a second Tavern adds nothing, and no houses leave just the first class.
 */
#include "items/class_unlock.h"

#include <algorithm>

namespace game {

std::vector<std::string> unlocked_classes(std::span<const HouseSnapshot> houses) {
    const auto any_of_kind = [houses](HouseKind kind) {
        return std::ranges::any_of(houses, [kind](const HouseSnapshot& house) { return house.kind == kind; });
    };
    std::vector<std::string> classes{std::string(CLASS_NAMES[0])};
    if (any_of_kind(HouseKind::Tavern)) classes.emplace_back(CLASS_NAMES[1]);
    if (any_of_kind(HouseKind::Chapel)) classes.emplace_back(CLASS_NAMES[2]);
    return classes;
}

}  // namespace game
