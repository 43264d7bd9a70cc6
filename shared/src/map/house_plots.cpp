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
    if (house_covers(fp, CHEST_TILE_X, CHEST_TILE_Y)) return false;

    const bool bad_ground = for_each_footprint_tile(fp, [houses](TilePos tile) {
        if (!tile_in_grid(tile.x, tile.y) || tile_kind(tile.x, tile.y) != TileKind::Grass) return true;
        return std::ranges::any_of(
            houses, [tile](const Footprint& house) { return house_covers(house, tile.x, tile.y); });
    });
    if (bad_ground) return false;

    // An empty footprint is refused before its ring is walked: both refusals give the same answer,
    // and the ring of a degenerate footprint can be very long.
    if (fp.w <= 0 || fp.h <= 0) return false;

    const bool ring_on_house = for_each_ring_tile(fp, [houses](TilePos tile) {
        return std::ranges::any_of(houses, [tile](const Footprint& house) {
            return house_footprint_contains(house, tile.x, tile.y);
        });
    });
    if (ring_on_house) return false;

    return for_each_footprint_tile(fp, [houses](TilePos tile) {
        for (int32_t dy = -1; dy <= 1; ++dy) {
            for (int32_t dx = -1; dx <= 1; ++dx) {
                if (is_road_at(tile.x + dx, tile.y + dy, houses)) return true;
            }
        }
        return false;
    });
}

}  // namespace game
