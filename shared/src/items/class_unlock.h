#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "proto/records.h"

namespace game {

// The playable classes in their fixed order.
inline constexpr std::array<std::string_view, 3> CLASS_NAMES{"Warrior", "Rogue", "Priest"};

// Warrior always; Rogue once a Tavern stands, Priest once a Chapel stands; in class order.
std::vector<std::string> unlocked_classes(std::span<const HouseSnapshot> houses);

}  // namespace game
