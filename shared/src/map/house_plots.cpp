#include "map/house_plots.h"

#include "map/island_map.h"

namespace game {

std::vector<TilePos> house_footprint(const Footprint& fp) {
    std::vector<TilePos> tiles;
    for_each_footprint_tile(fp, [&tiles](TilePos tile) {
        tiles.push_back(tile);
        return false;
    });
    return tiles;
}

std::vector<TilePos> house_ring(const Footprint& fp) {
    std::vector<TilePos> tiles;
    for_each_ring_tile(fp, [&tiles](TilePos tile) {
        tiles.push_back(tile);
        return false;
    });
    return tiles;
}

bool house_covers(const Footprint& fp, int32_t tx, int32_t ty) {
    return int64_t{fp.x} - 1 <= tx && tx <= int64_t{fp.x} + fp.w && int64_t{fp.y} - 1 <= ty &&
           ty <= int64_t{fp.y} + fp.h;
}

bool house_footprint_contains(const Footprint& fp, int32_t tx, int32_t ty) {
    return fp.x <= tx && tx < int64_t{fp.x} + fp.w && fp.y <= ty && ty < int64_t{fp.y} + fp.h;
}

bool is_road_at(int32_t tx, int32_t ty, std::span<const Footprint> houses) {
    if (tile_kind(tx, ty) == TileKind::Path) return true;
    // The ring is exactly the grown rectangle without the footprint.
    return std::ranges::any_of(houses, [tx, ty](const Footprint& house) {
        return house_covers(house, tx, ty) && !house_footprint_contains(house, tx, ty);
    });
}

bool house_spot_valid(const Footprint& fp, std::span<const Footprint> houses) {
    // Refused before any walk: the ring of a degenerate footprint can be very long.
    if (fp.w <= 0 || fp.h <= 0) return false;
    if (house_covers(fp, CHEST_TILE_X, CHEST_TILE_Y)) return false;

    // Tiles outside the grid read as water, so this also keeps the footprint inside the grid.
    const bool bad_ground = for_each_footprint_tile(fp, [houses](TilePos tile) {
        if (tile_kind(tile.x, tile.y) != TileKind::Grass) return true;
        return std::ranges::any_of(
            houses, [tile](const Footprint& house) { return house_covers(house, tile.x, tile.y); });
    });
    if (bad_ground) return false;

    const bool ring_on_house = for_each_ring_tile(fp, [houses](TilePos tile) {
        return std::ranges::any_of(houses, [tile](const Footprint& house) {
            return house_footprint_contains(house, tile.x, tile.y);
        });
    });
    if (ring_on_house) return false;

    // Touching a road means a road among the footprint's neighbours. The footprint itself is grass clear of
    // every house's grown rectangle, so none of its own tiles is road and only the ring needs looking at.
    return for_each_ring_tile(fp, [houses](TilePos tile) { return is_road_at(tile.x, tile.y, houses); });
}

}  // namespace game
