/*
 * Derives each house's footprint from its kind, facing and tile, skipping none, so entry i belongs
 * to house i.
 */
#include "world/house_plots.h"

namespace client {

std::vector<game::Footprint> house_footprints(std::span<const game::HouseSnapshot> houses) {
    std::vector<game::Footprint> out;
    out.reserve(houses.size());
    for (const game::HouseSnapshot& h : houses)
        out.push_back(game::house_footprint_of(h.kind, h.facing, h.tx, h.ty));
    return out;
}

}  // namespace client
