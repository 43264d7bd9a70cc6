#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <span>
#include <vector>

namespace game {

struct TilePos {
    int32_t x = 0;
    int32_t y = 0;
    bool operator==(const TilePos&) const = default;
};

// The whole tiles a house stands on: columns x to x + w - 1, rows y to y + h - 1.
struct Footprint {
    int32_t x = 0;
    int32_t y = 0;
    int32_t w = 0;
    int32_t h = 0;
    bool operator==(const Footprint&) const = default;
};

// --- tile walks; the visitor returns true to stop early ---

namespace detail {
// first + offset kept inside i32: tiles beyond it cannot be named, so walks stop at its ends.
inline int32_t offset_in_range(int32_t first, int64_t offset) {
    return static_cast<int32_t>(std::clamp<int64_t>(
        int64_t{first} + offset, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}
}  // namespace detail

// Columns in the outer order, rows within each column.
template <class Visit>
bool for_each_footprint_tile(const Footprint& fp, Visit&& visit) {
    if (fp.w <= 0 || fp.h <= 0) return false;
    const int32_t x_last = detail::offset_in_range(fp.x, int64_t{fp.w} - 1);
    const int32_t y_last = detail::offset_in_range(fp.y, int64_t{fp.h} - 1);
    for (int64_t c = fp.x; c <= x_last; ++c) {
        for (int64_t r = fp.y; r <= y_last; ++r) {
            if (visit(TilePos{static_cast<int32_t>(c), static_cast<int32_t>(r)})) return true;
        }
    }
    return false;
}

// The footprint grown by one tile on every side, without the footprint, in the same order.
template <class Visit>
bool for_each_ring_tile(const Footprint& fp, Visit&& visit) {
    const int32_t x_first = detail::offset_in_range(fp.x, -1);
    const int32_t y_first = detail::offset_in_range(fp.y, -1);
    const int32_t x_last = detail::offset_in_range(fp.x, fp.w);
    const int32_t y_last = detail::offset_in_range(fp.y, fp.h);
    for (int64_t c = x_first; c <= x_last; ++c) {
        const bool inside_columns = c >= fp.x && c < int64_t{fp.x} + fp.w;
        for (int64_t r = y_first; r <= y_last; ++r) {
            if (inside_columns && r >= fp.y && r < int64_t{fp.y} + fp.h) continue;
            if (visit(TilePos{static_cast<int32_t>(c), static_cast<int32_t>(r)})) return true;
        }
    }
    return false;
}

// --- the Footprint sequences and tests ---

// Empty when w or h is 0 or less.
std::vector<TilePos> house_footprint(const Footprint& fp);

// (w + 2) x (h + 2) - w x h tiles for w, h >= 1.
std::vector<TilePos> house_ring(const Footprint& fp);

// (tx, ty) lies in the footprint grown by one tile.
bool house_covers(const Footprint& fp, int32_t tx, int32_t ty);

bool house_footprint_contains(const Footprint& fp, int32_t tx, int32_t ty);

// A path tile of the map or a tile of any standing house's ring.
bool is_road_at(int32_t tx, int32_t ty, std::span<const Footprint> houses);

// Wholly on grass, one free tile from every house and from the chest, and touching a road.
bool house_spot_valid(const Footprint& fp, std::span<const Footprint> houses);

}  // namespace game
