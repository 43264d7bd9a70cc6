#pragma once

#include <cstdint>

namespace asset_gen {

// Deterministic pseudo-random numbers: the same seed gives the same pack on every machine.
uint32_t hash(uint32_t x, uint32_t y, uint32_t seed);
// Uniform in [0, 1).
float hash01(uint32_t x, uint32_t y, uint32_t seed);

// Smooth value noise in [0, 1] that repeats every `period` lattice cells in both directions.
float tile_noise(float x, float y, int period, uint32_t seed);
// Several octaves of tile_noise, period doubling with each octave.
float tile_fbm(float x, float y, int period, int octaves, uint32_t seed);

// A small sequential generator for scattering things.
struct Random {
    uint32_t state;
    float next();                     // [0, 1)
    float range(float lo, float hi);  // [lo, hi)
};

}  // namespace asset_gen
