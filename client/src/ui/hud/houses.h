#pragma once
// The houses of the world snapshot as the HUD sees them: which one stands on a tile, whose it is and what
// its kind is called.

#include <cstdint>
#include <string_view>

#include "proto/records.h"

namespace client {

// The first house of the snapshot on exactly that tile, or null.
const game::HouseSnapshot* house_at(const game::WorldSnapshot& world, int32_t tx, int32_t ty);

// The account owns the house: both names have the same length and match with ASCII letters compared
// without regard to case (other bytes must be equal).
bool is_own_house(const game::HouseSnapshot& house, std::string_view account);

// "House", "Chapel" or "Tavern".
std::string_view house_kind_name(game::HouseKind kind);
// The same in lower case, as a sentence uses it: "house", "chapel" or "tavern".
std::string_view house_kind_word(game::HouseKind kind);

}  // namespace client
