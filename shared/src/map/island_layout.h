#pragma once

#include <array>
#include <cstdint>

namespace game {

// The fixed layout of the island: every rectangle below is in tiles, inclusive of x and y,
// exclusive of x + w and y + h.

inline constexpr int32_t MAP_WIDTH = 320;
inline constexpr int32_t MAP_HEIGHT = 576;

inline constexpr float OUTSIDE_HEIGHT = -0.8f;
inline constexpr float LAND_HEIGHT = 0.5f;
inline constexpr float PLANK_HEIGHT = 0.2f;
inline constexpr float SHALLOW_HEIGHT = -0.25f;

struct TileRect {
    int32_t x = 0;
    int32_t y = 0;
    int32_t w = 0;
    int32_t h = 0;

    constexpr bool contains(int32_t tx, int32_t ty) const {
        return tx >= x && tx < x + w && ty >= y && ty < y + h;
    }
};

// The 8 x 8 square of path tiles in the town.
inline constexpr TileRect TOWN_SQUARE{156, 494, 8, 8};

// Where the shared world chest stands; no prop there and no house next to it.
inline constexpr int32_t CHEST_TILE_X = 162;
inline constexpr int32_t CHEST_TILE_Y = 502;

// The islet south of the town, reached by the last plank strip.
inline constexpr TileRect LONE_ISLET{136, 524, 48, 36};

inline constexpr int32_t ISLET_SIZE = 30;
inline constexpr int32_t ISLET_COUNT = 24;

struct Islet {
    int32_t x0 = 0;
    int32_t y0 = 0;
    int32_t index = 0;  // 0 at the largest y; decides the ground kind
};

// Two columns of islets, pairs of equal index from y = 482 down to y = 42.
inline constexpr std::array<Islet, ISLET_COUNT> ISLETS = [] {
    std::array<Islet, ISLET_COUNT> islets{};
    for (int32_t index = 0; index < ISLET_COUNT / 2; ++index) {
        const int32_t y0 = 482 - 40 * index;
        islets[static_cast<size_t>(2 * index)] = {28, y0, index};
        islets[static_cast<size_t>(2 * index + 1)] = {262, y0, index};
    }
    return islets;
}();

// The y of the bridges between neighbouring islets of one column.
inline constexpr std::array<int32_t, 11> BRIDGE_ROWS{470, 430, 390, 350, 310, 270, 230, 190, 150, 110, 70};

inline constexpr std::array<TileRect, 25> PLANK_STRIPS = [] {
    std::array<TileRect, 25> strips{};
    strips[0] = {56, 496, 16, 2};
    strips[1] = {248, 496, 16, 2};
    for (size_t i = 0; i < BRIDGE_ROWS.size(); ++i) {
        strips[2 + 2 * i] = {42, BRIDGE_ROWS[i], 2, 14};
        strips[3 + 2 * i] = {276, BRIDGE_ROWS[i], 2, 14};
    }
    strips[24] = {159, 504, 2, 22};
    return strips;
}();

// Shallow water under and around the plank strips.
inline constexpr std::array<TileRect, 25> SHALLOWS = [] {
    std::array<TileRect, 25> shallows{};
    shallows[0] = {56, 494, 16, 6};
    shallows[1] = {248, 494, 16, 6};
    for (size_t i = 0; i < BRIDGE_ROWS.size(); ++i) {
        shallows[2 + i] = {39, BRIDGE_ROWS[i] + 1, 8, 13};
        shallows[13 + i] = {273, BRIDGE_ROWS[i] + 1, 8, 13};
    }
    shallows[24] = {154, 504, 12, 22};
    return shallows;
}();

}  // namespace game
