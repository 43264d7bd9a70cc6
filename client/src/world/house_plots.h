#pragma once

#include <span>
#include <vector>

#include "items/house_rules.h"
#include "map/house_plots.h"
#include "proto/records.h"
#include "state/client_state.h"

namespace client {

// The footprint of every house, in list order.
std::vector<game::Footprint> house_footprints(std::span<const game::HouseSnapshot> houses);

// Visits the plot of every footprint: its one-tile ring, then the footprint itself.
template <class Visit>
void for_each_plot_tile(std::span<const game::Footprint> footprints, Visit&& visit) {
    for (const game::Footprint& fp : footprints) {
        const auto at = [&](game::TilePos t) {
            visit(Tile{t.x, t.y});
            return false;
        };
        game::for_each_ring_tile(fp, at);
        game::for_each_footprint_tile(fp, at);
    }
}

}  // namespace client
