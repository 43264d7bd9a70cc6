#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "map/house_plots.h"
#include "proto/types.h"

namespace game {

// A house's size when it faces South: width along x, depth along y.
struct HouseSize {
    int32_t width = 0;
    int32_t depth = 0;
};

HouseSize house_size(HouseKind kind);

// The house kind a deed item places; exact names only.
std::optional<HouseKind> house_kind_from_deed(std::string_view item_name);

// The tiles a house standing at (tx, ty) occupies; facing East swaps width and depth.
Footprint house_footprint_of(HouseKind kind, HouseFacing facing, int32_t tx, int32_t ty);

}  // namespace game
