#pragma once

#include <cstdint>
#include <random>
#include <utility>
#include <vector>

namespace game::test {

// Hands out prepared draws and records every requested range, to check what a rule asks for.
struct ScriptedGenerator {
    std::vector<int32_t> draws;
    std::vector<std::pair<int32_t, int32_t>> ranges;

    int32_t uniform(int32_t lo, int32_t hi) {
        ranges.emplace_back(lo, hi);
        return draws.at(ranges.size() - 1);
    }
};

// A seeded generator of the kind the server passes in.
struct SeededGenerator {
    std::mt19937 engine;

    explicit SeededGenerator(uint32_t seed) : engine(seed) {}

    int32_t uniform(int32_t lo, int32_t hi) { return std::uniform_int_distribution<int32_t>(lo, hi)(engine); }
};

}  // namespace game::test
