/*
 * Answers size, deed and footprint questions about houses. Sizes come from one table indexed by
 * the kind's numeric value, so its rows must keep the order of HouseKind.
 */
#include "items/house_rules.h"

#include <array>

namespace game {
namespace {

constexpr std::array<HouseSize, HOUSE_KIND_COUNT> HOUSE_SIZES{{{2, 3}, {4, 6}, {7, 4}}};

}  // namespace

HouseSize house_size(HouseKind kind) {
    return HOUSE_SIZES.at(static_cast<size_t>(kind));
}

std::optional<HouseKind> house_kind_from_deed(std::string_view item_name) {
    if (item_name == "House_Deed") return HouseKind::House;
    if (item_name == "Chapel_Deed") return HouseKind::Chapel;
    if (item_name == "Tavern_Deed") return HouseKind::Tavern;
    return std::nullopt;
}

Footprint house_footprint_of(HouseKind kind, HouseFacing facing, int32_t tx, int32_t ty) {
    const HouseSize size = house_size(kind);
    // A size of 7 by 4 covers 4 tiles along x and 7 along y when facing East.
    if (facing == HouseFacing::East) return {tx, ty, size.depth, size.width};
    return {tx, ty, size.width, size.depth};
}

}  // namespace game
