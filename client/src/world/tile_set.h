#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_set>

#include "state/client_state.h"

namespace client {

struct TileHash {
    std::size_t operator()(const Tile& t) const noexcept {
        return std::hash<uint64_t>{}(static_cast<uint64_t>(static_cast<uint32_t>(t.first)) << 32 |
                                     static_cast<uint32_t>(t.second));
    }
};

// Tiles for fast membership tests.
using TileSet = std::unordered_set<Tile, TileHash>;

// The square cell of side `size` holding a tile, by floor division (tile -1 lies in cell -1), for any tile a
// server may name.
inline Tile cell_of(Tile tile, int32_t size) {
    const auto floor_div = [size](int32_t v) { return v >= 0 ? v / size : -1 - (-(v + 1)) / size; };
    return {floor_div(tile.first), floor_div(tile.second)};
}

}  // namespace client
