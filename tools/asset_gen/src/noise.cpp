/*
 * Repeatable noise from integer hashing: lattice points are hashed, blended into tiling noise and
 * summed in octaves, while Random hashes a stepping counter.
 */
#include "noise.h"

#include <cmath>

namespace asset_gen {

uint32_t hash(uint32_t x, uint32_t y, uint32_t seed) {
    uint32_t h = x * 0x8da6b343U ^ y * 0xd8163841U ^ seed * 0xcb1ab31fU;
    // Multiplication carries only upwards, so the shifts bring high bits back down.
    h ^= h >> 16;
    h *= 0x7feb352dU;
    h ^= h >> 15;
    h *= 0x846ca68bU;
    h ^= h >> 16;
    return h;
}

float hash01(uint32_t x, uint32_t y, uint32_t seed) {
    // Keeps 24 bits, which a float holds exactly; the largest result stays below 1.
    return static_cast<float>(hash(x, y, seed) >> 8) / 16777216.0F;
}

float tile_noise(float x, float y, int period, uint32_t seed) {
    const float fx = std::floor(x);
    const float fy = std::floor(y);
    // Period must be positive. With 4, cell -1 becomes 3 and cell 4 becomes 0, so the edges meet.
    const auto wrap = [period](float v) {
        const int i = static_cast<int>(v) % period;
        return static_cast<uint32_t>(i < 0 ? i + period : i);
    };
    const uint32_t x0 = wrap(fx), x1 = wrap(fx + 1), y0 = wrap(fy), y1 = wrap(fy + 1);
    const float tx = x - fx, ty = y - fy;
    const float sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
    const float a = hash01(x0, y0, seed), b = hash01(x1, y0, seed);
    const float c = hash01(x0, y1, seed), d = hash01(x1, y1, seed);
    return (a + (b - a) * sx) * (1 - sy) + (c + (d - c) * sx) * sy;
}

float tile_fbm(float x, float y, int period, int octaves, uint32_t seed) {
    float sum = 0, weight = 0, amplitude = 1, scale = 1;
    for (int o = 0; o < octaves; ++o) {
        // The period grows with the scale, or finer octaves would not tile.
        sum += amplitude * tile_noise(x * scale, y * scale, period * static_cast<int>(scale),
                                      seed + static_cast<uint32_t>(o));
        weight += amplitude;
        amplitude *= 0.5F;
        scale *= 2;
    }
    // Three octaves weigh 1.75; zero octaves would divide by zero.
    return sum / weight;
}

float Random::next() {
    // Unsigned overflow wraps by design.
    state = state * 1664525U + 1013904223U;
    return static_cast<float>(hash(state, 0, 0) >> 8) / 16777216.0F;
}

float Random::range(float lo, float hi) {
    return lo + (hi - lo) * next();
}

}  // namespace asset_gen
