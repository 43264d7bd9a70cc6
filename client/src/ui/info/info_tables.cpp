/*
 * Turns a pick into the text shown for it. Fixed tables supply mob health, experience, names and
 * building costs and are edited by hand, while damage, loot, starting health and footprints are
 * asked of the game rules and follow them. tab_entries makes the picks; label, detail_lines and
 * closing_note then choose their text by the alternative a pick holds. There is no mutable state,
 * so calls may come in any order.
 */
#include "ui/info/info_tables.h"

#include <fmt/format.h>

#include "equipment/equipment_map.h"
#include "equipment/stat_rules.h"
#include "items/class_unlock.h"
#include "items/house_rules.h"
#include "items/item_table.h"
#include "items/mob_rules.h"
#include "proto/overloaded.h"
#include "ui/hud/houses.h"
#include "ui/screens/create.h"

namespace client {

namespace {

// Indexed by the numeric value of MobKind, so the rows must stay in the enum's order.
constexpr std::array<MobInfo, game::MOB_KIND_COUNT> MOB_INFO{{
    {35, 20},    // Skeleton
    {70, 50},    // Goblin
    {100, 90},   // Orc
    {140, 130},  // Ghoul
    {185, 180},  // Troll
    {235, 240},  // Stone Golem
    {290, 310},  // Banshee
    {350, 390},  // Shadow Stalker
    {415, 480},  // Minotaur
    {485, 580},  // Death Knight
    {560, 690},  // Frost Giant
    {640, 810},  // Lich
}};

// Same order as MOB_INFO. A name left out would still compile and leave an empty one at the end.
constexpr std::array<std::string_view, game::MOB_KIND_COUNT> MOB_NAMES{
    "Skeleton", "Goblin",   "Orc",          "Ghoul",       "Troll",       "Stone Golem",
    "Banshee",  "Shadow Stalker", "Minotaur", "Death Knight", "Frost Giant", "Lich",
};

struct Cost {
    std::string_view item;
    int32_t count;
};

struct BuildingInfo {
    std::array<Cost, 2> cost;
    std::string_view benefit;
};

// Indexed by the numeric value of HouseKind. The item strings are keys for game::item_by_name and
// reach the screen only when no item matches.
constexpr std::array<BuildingInfo, game::HOUSE_KIND_COUNT> BUILDING_INFO{{
    {{{{"Log_01", 100}, {"Stone_01", 40}}}, "+2 character slots (per house)"},
    {{{{"Log_01", 150}, {"Stone_01", 500}}}, "Unlocks the Priest class for the whole server"},
    {{{{"Log_01", 350}, {"Stone_01", 100}}}, "Unlocks the Rogue class for the whole server"},
}};

// A fresh character's figures; every class starts and grows alike.
constexpr int32_t START_STRENGTH = 5;
constexpr int32_t START_VITALITY = 5;
// Printed as it stands in the growth rows; it is not derived from game::max_health, so a change to
// that rule must be repeated here.
constexpr int32_t HEALTH_PER_LEVEL = 10;

std::vector<DetailRow> mob_lines(game::MobKind kind) {
    const MobInfo& info = mob_info(kind);
    std::vector<DetailRow> rows{{"Health", std::to_string(info.health)},
                                {"Experience", std::to_string(info.experience)},
                                {"Damage", game::damage_text(kind)},
                                {"Loot", ""}};
    float average = 0.0f;
    for (const game::LootEntry& drop : game::loot(kind)) {
        rows.push_back({"", fmt::format("{} x{}-{}  {:.0f}%", drop.item_name, drop.min_count, drop.max_count,
                                        drop.chance * 100.0f)});
        // Adds the expected count of this drop: the midpoint of its range times its chance. For 2
        // to 4 pieces at chance 0.5 that is 6 * 0.5 * 0.5 = 1.5 per kill.
        average += static_cast<float>(drop.min_count + drop.max_count) * drop.chance * 0.5f;
    }
    rows.push_back({"Avg gold / kill", fmt::format("{:.2f}", average)});
    return rows;
}

// Searches CLASS_CHOICES by exact name; a class without a building, or a name not found there,
// falls through to the last line.
std::string unlock_text(std::string_view class_name) {
    for (const ClassChoice& choice : CLASS_CHOICES)
        if (choice.name == class_name && !choice.building.empty())
            return fmt::format("Needs a {} on this server", choice.building);
    return "Always available";
}

std::vector<DetailRow> class_lines(std::string_view class_name) {
    // An empty equipment map makes the health and damage those of a character wearing nothing.
    const game::EquipmentMap nothing;
    const game::AttackStats attack = game::attack_stats(START_STRENGTH, nothing);
    return {
        {"Starting values", ""},
        {"  Strength", std::to_string(START_STRENGTH)},
        {"  Vitality", std::to_string(START_VITALITY)},
        {"  Health", std::to_string(game::max_health(START_VITALITY, nothing))},
        {"  Damage", fmt::format("{}{}", attack.base_damage, game::dice_suffix(attack.dice))},
        {"Per level", ""},
        {"  Strength", "+1"},
        {"  Vitality", "+1"},
        {"  Health", fmt::format("+{}", HEALTH_PER_LEVEL)},
        {"", "Heal to full"},
        {"Unlock", unlock_text(class_name)},
    };
}

std::string cost_text(const BuildingInfo& info) {
    std::string text;
    for (const Cost& part : info.cost) {
        // An unknown item falls back to its key, so the cost still reads, as in "100 Log_01 + 40
        // Stone_01".
        const game::ItemDef* item = game::item_by_name(part.item);
        if (!text.empty()) text += " + ";
        text += fmt::format("{} {}", part.count, item ? std::string_view(item->display_name) : part.item);
    }
    return text;
}

std::vector<DetailRow> building_lines(game::HouseKind kind) {
    const game::HouseSize size = game::house_size(kind);
    const BuildingInfo& info = BUILDING_INFO.at(static_cast<size_t>(kind));
    return {
        {"Footprint", fmt::format("{} x {} tiles", size.width, size.depth)},
        {"Cost (deed)", cost_text(info)},
        {"Benefit", std::string(info.benefit)},
        {"Placement", "Grass, next to a road"},
        {"Rotate", "R \u2014 south or east"},
    };
}

}  // namespace

const MobInfo& mob_info(game::MobKind kind) {
    // A kind beyond the table throws std::out_of_range instead of reading past the end. The
    // reference points into a static table, so callers may keep it.
    return MOB_INFO.at(static_cast<size_t>(kind));
}

std::string_view mob_display_name(game::MobKind kind) {
    return MOB_NAMES.at(static_cast<size_t>(kind));
}

std::string InfoPick::label() const {
    // The visit needs a lambda for each alternative, so a new kind of pick fails to compile until
    // it is handled here and in detail_lines.
    return std::visit(game::Overloaded{
                          [](const Mob& m) { return std::string(mob_display_name(m.kind)); },
                          [](const Class& c) { return c.name; },
                          [](const Building& b) { return std::string(house_kind_name(b.kind)); },
                          [](const Model&) { return std::string("model"); },
                      },
                      value);
}

std::vector<InfoPick> tab_entries(uint8_t tab) {
    std::vector<InfoPick> picks;
    if (tab == INFO_TAB_CLASSES) {
        for (std::string_view name : game::CLASS_NAMES) picks.emplace_back().value.emplace<InfoPick::Class>(std::string(name));
    } else if (tab == INFO_TAB_BUILDINGS) {
        for (uint32_t k = 0; k < game::HOUSE_KIND_COUNT; ++k)
            picks.emplace_back().value.emplace<InfoPick::Building>(static_cast<game::HouseKind>(k));
    } else {
        // The Models tab's number also lands here. The cast relies on the kinds being numbered
        // from 0 without gaps.
        for (uint32_t k = 0; k < game::MOB_KIND_COUNT; ++k)
            picks.emplace_back().value.emplace<InfoPick::Mob>(static_cast<game::MobKind>(k));
    }
    return picks;
}

std::vector<DetailRow> detail_lines(const InfoPick& pick) {
    return std::visit(game::Overloaded{
                          [](const InfoPick::Mob& m) { return mob_lines(m.kind); },
                          [](const InfoPick::Class& c) { return class_lines(c.name); },
                          [](const InfoPick::Building& b) { return building_lines(b.kind); },
                          [](const InfoPick::Model&) { return std::vector<DetailRow>{}; },
                      },
                      pick.value);
}

std::string closing_note(const InfoPick& pick) {
    // Warriors, mobs and models match neither test and get the empty note.
    if (const auto* c = std::get_if<InfoPick::Class>(&pick.value); c && c->name != "Warrior")
        return "Plays like the Warrior for now.";
    if (std::holds_alternative<InfoPick::Building>(pick.value)) return "Demolish refunds 40% (owner only).";
    return {};
}

}  // namespace client
