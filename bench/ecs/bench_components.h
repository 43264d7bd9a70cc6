/*
 * Small plain components with defaults, plus a seedable generator that Data and Player carry by
 * value, so each entity advances its own random stream.
 */
#pragma once
// The components and random generator of the shared ECS benchmark workloads.
#include <cstdint>

namespace ecs_bench {

// xoshiro128**
struct Rng {
    std::uint32_t s[4];
    // The four offsets differ, so at most one word can be zero; an all-zero state would produce
    // zeros forever.
    explicit Rng(std::uint32_t seed = 340383) : s{seed + 3, seed + 5, seed + 7, seed + 11} {}
    static std::uint32_t rotl(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
    std::uint32_t operator()() {
        const std::uint32_t result = rotl(s[1] * 5, 7) * 9;
        const std::uint32_t t = s[1] << 9;
        s[2] ^= s[0];
        s[3] ^= s[1];
        s[1] ^= s[2];
        s[0] ^= s[3];
        s[2] ^= t;
        s[3] = rotl(s[3], 11);
        return result;
    }
    int range(int lo, int hi) {
        return static_cast<int>((*this)() % static_cast<std::uint32_t>(hi - lo + 1)) + lo;
    }
};

struct Position {
    float x = 0, y = 0;
};
struct Velocity {
    float dx = 1, dy = 1;
};
struct Data {
    int thingy = 0;
    double dingy = 0;
    bool mingy = false;
    std::uint32_t seed = 340383;
    // Members initialise in declaration order: seed must precede rng, and rng must precede numgy,
    // which takes its first draw.
    Rng rng{seed};
    std::uint32_t numgy = rng();
};
enum class PlayerType { Hero, Monster, Npc };
struct Player {
    Rng rng;
    PlayerType type = PlayerType::Monster;
};
enum class Status { Spawn, Dead, Alive };
struct Health {
    int hp = 0, maxhp = 0;
    Status status = Status::Spawn;
};
struct Damage {
    int atk = 0, def = 0;
};
struct Sprite {
    char c = ' ';
};

}  // namespace ecs_bench
