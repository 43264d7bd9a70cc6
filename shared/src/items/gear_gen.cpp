/*
 * Builds the generated gear definitions from the tier table and the armour lines. For each tier,
 * append_tier writes the pieces of every armour line, then a cloak, a shield and three weapons;
 * gear_piece fills the fields they share and the caller adds armour or damage. Item names are made
 * of key words and the two-digit level, while the quality word appears only in display names. The
 * output follows table order, so moving a row moves its items in the list.
 */
#include "items/gear_gen.h"

#include <algorithm>
#include <array>
#include <string>

#include <fmt/format.h>

#include "items/gear_tiers.h"

namespace game {

namespace {

constexpr std::size_t ARMOR_SLOT_COUNT = 6;

// These words serve both as slot keys and as the middle part of item names, so changing one also
// renames items. Pieces and factors are read by the same index.
constexpr std::array<std::string_view, ARMOR_SLOT_COUNT> ARMOR_SLOTS = {"Head",  "Chest", "Legs",
                                                                        "Hands", "Feet",  "Wrists"};

struct ArmorLine {
    ArmorKind kind;
    std::string_view key_word;
    std::string_view display_word;
    std::array<std::string_view, ARMOR_SLOT_COUNT> pieces;  // by ARMOR_SLOTS
    std::array<int32_t, ARMOR_SLOT_COUNT> factors;          // armour = level * factor / 2
};

constexpr std::array<ArmorLine, 6> ARMOR_LINES = {{
    {ArmorKind::Cloth,
     "Cloth",
     "Cloth",
     {"Hood", "Robe", "Trousers", "Mitts", "Shoes", "Wraps"},
     {1, 3, 2, 1, 1, 1}},
    {ArmorKind::Leather,
     "Leather",
     "Leather",
     {"Cap", "Jerkin", "Pants", "Gloves", "Boots", "Bands"},
     {3, 5, 3, 2, 2, 2}},
    {ArmorKind::Studded,
     "Studded",
     "Studded Leather",
     {"Coif", "Vest", "Pants", "Gloves", "Boots", "Bracers"},
     {4, 6, 4, 4, 4, 4}},
    {ArmorKind::Chain,
     "Chain",
     "Chainmail",
     {"Coif", "Hauberk", "Leggings", "Gauntlets", "Boots", "Bracers"},
     {6, 8, 6, 5, 5, 5}},
    {ArmorKind::Splint,
     "Splint",
     "Splint Mail",
     {"Helm", "Cuirass", "Greaves", "Gauntlets", "Sabatons", "Vambraces"},
     {8, 9, 8, 7, 7, 7}},
    {ArmorKind::Plate,
     "Plate",
     "Plate",
     {"Greathelm", "Cuirass", "Greaves", "Gauntlets", "Sabatons", "Vambraces"},
     {10, 12, 10, 8, 8, 8}},
}};

std::string lower_ascii(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; });
    return text;
}

// A generated item with the fields every piece of gear shares.
ItemDef gear_piece(std::string name, std::string display_name, std::string_view slot, int32_t level) {
    ItemDef def;
    def.slot = std::string(slot);
    // The icon is derived while `name` is still intact; the next line moves it away.
    def.icon = lower_ascii(name);
    def.name = std::move(name);
    def.display_name = std::move(display_name);
    def.max_stack = 1;
    def.dice_sides = 4;
    def.item_level = level;
    def.kind = ItemKind::Gear;
    def.item_type = ItemType::Equipment;
    return def;
}

ItemDef weapon(std::string_view key_word, const GearTier& tier, HandKind hand) {
    const int32_t level = tier.level;
    ItemDef def = gear_piece(fmt::format("{}_{:02}", key_word, level),
                             fmt::format("{} {}", tier.quality, key_word), "MainHand", level);
    // At level 8 a sword gets 3 * 8 / 2 = 12 flat damage and 8 / 2 = 4 four-sided dice; a dagger
    // gets the same dice and no flat damage.
    def.damage_bonus = hand == HandKind::Dagger ? 0 : 3 * level / 2;
    def.dice_count = level / 2;
    def.hand_kind = hand;
    def.two_handed = hand == HandKind::Staff;
    return def;
}

void append_tier(std::vector<ItemDef>& out, const GearTier& tier) {
    const int32_t level = tier.level;
    for (const ArmorLine& line : ARMOR_LINES) {
        for (std::size_t s = 0; s < ARMOR_SLOT_COUNT; ++s) {
            ItemDef def = gear_piece(fmt::format("{}_{}_{:02}", line.key_word, ARMOR_SLOTS[s], level),
                                     fmt::format("{} {} {}", tier.quality, line.display_word, line.pieces[s]),
                                     ARMOR_SLOTS[s], level);
            // Multiplying before the integer halving keeps odd factors exact at the even tier
            // levels: a Cloth chest at level 4 gets 4 * 3 / 2 = 6.
            def.armor = level * line.factors[s] / 2;
            def.armor_kind = line.kind;
            out.push_back(std::move(def));
        }
    }

    ItemDef cloak =
        gear_piece(fmt::format("Cloak_{:02}", level), fmt::format("{} Cloak", tier.quality), "Back", level);
    cloak.armor = level * 2 / 2;
    out.push_back(std::move(cloak));

    ItemDef shield = gear_piece(fmt::format("Shield_{:02}", level), fmt::format("{} Shield", tier.quality),
                                "OffHand", level);
    // Same level * factor / 2 form as the armour pieces: factor 16 gives 32 at level 4, while the
    // cloak's factor 2 gives 4.
    shield.armor = level * 16 / 2;
    shield.hand_kind = HandKind::Shield;
    out.push_back(std::move(shield));

    out.push_back(weapon("Sword", tier, HandKind::Sword));
    out.push_back(weapon("Dagger", tier, HandKind::Dagger));
    out.push_back(weapon("Staff", tier, HandKind::Staff));
}

}  // namespace

std::vector<ItemDef> gen_gear() {
    std::vector<ItemDef> gear;
    // Six lines of six slots plus the cloak, shield and three weapons make 41 per tier; the 5 has
    // to follow any change to the single pieces in append_tier.
    gear.reserve(GEAR_TIERS.size() * (ARMOR_LINES.size() * ARMOR_SLOT_COUNT + 5));
    for (const GearTier& tier : GEAR_TIERS) append_tier(gear, tier);
    return gear;
}

}  // namespace game
