/*
 * Keeps the damage and copper-drop figures of the mob kinds in one table and builds the damage
 * text and loot entry from it. Access goes through mob_figures, which uses the kind's value as row
 * index, so rows must stay in MobKind order.
 */
#include "items/mob_rules.h"

#include <array>

#include <fmt/format.h>

namespace game {
namespace {

// The first row rolls 1 + 1d4, so 2 to 5 damage, and drops 1 to 2 copper at a chance of 0.4.
constexpr std::array<MobFigures, MOB_KIND_COUNT> MOB_FIGURES{{
    {1, 4, 1, 2, 0.4f},      // Skeleton
    {2, 5, 1, 3, 0.5f},      // Goblin
    {4, 5, 2, 6, 0.65f},     // Orc
    {5, 8, 3, 8, 0.75f},     // Ghoul
    {7, 10, 4, 9, 0.8f},     // Troll
    {8, 12, 5, 12, 0.9f},    // Golem
    {10, 14, 5, 13, 0.9f},   // Banshee
    {11, 16, 6, 15, 0.95f},  // ShadowStalker
    {13, 18, 7, 17, 0.95f},  // Minotaur
    {14, 20, 8, 20, 1.0f},   // DeathKnight
    {16, 22, 9, 22, 1.0f},   // FrostGiant
    {17, 24, 10, 25, 1.0f},  // Lich
}};

}  // namespace

const MobFigures& mob_figures(MobKind kind) {
    return MOB_FIGURES.at(static_cast<size_t>(kind));
}

std::string damage_text(MobKind kind) {
    const MobFigures& figures = mob_figures(kind);
    return fmt::format("{} + 1d{}", figures.base, figures.die);
}

std::vector<LootEntry> loot(MobKind kind) {
    const MobFigures& figures = mob_figures(kind);
    return {
        LootEntry{std::string(COPPER_COIN_LOOT), figures.loot_min, figures.loot_max, figures.loot_chance}};
}

}  // namespace game
