/*
 * Builds an item's tooltip as a list of lines joined at the end. The basic lines come first, the
 * numeric ones follow only when detail is asked for, and the description closes the text. Lines
 * whose value is absent or zero are left out, so the length varies by item.
 */
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "equipment/equip_slot.h"
#include "equipment/stat_rules.h"
#include "items/coins.h"
#include "items/item_def.h"
#include "items/prices.h"

namespace game {

namespace {

std::string slot_text(const ItemDef& def) {
    if (def.two_handed) return "Two-Handed";
    // Reads the optional slot without a test, so callers must check it first, as full_tooltip()
    // does. A key that maps to no EquipSlot is shown as it is written.
    const std::optional<EquipSlot> slot = equip_slot_from_key(*def.slot);
    return slot ? std::string(equip_slot_label(*slot)) : *def.slot;
}

// Which classes may use the item; the hand kind decides before the armour kind.
std::optional<std::string_view> class_line(const ItemDef& def) {
    if (def.hand_kind) {
        switch (*def.hand_kind) {
            case HandKind::Sword:
            case HandKind::Shield:
                return "Warrior only";
            case HandKind::Dagger:
                return "Warrior & Rogue : also Off Hand";
            case HandKind::Staff:
                return "Warrior & Priest";
        }
    }
    if (!def.armor_kind) return std::nullopt;
    switch (*def.armor_kind) {
        case ArmorKind::Leather:
        case ArmorKind::Studded:
            return "Warrior & Rogue";
        case ArmorKind::Chain:
        case ArmorKind::Splint:
        case ArmorKind::Plate:
            return "Warrior only";
        case ArmorKind::Cloth:
            // Cloth carries no class restriction, so it gets no line, just like an item with
            // neither kind.
            break;
    }
    return std::nullopt;
}

}  // namespace

std::string ItemDef::full_tooltip(bool detail) const {
    std::vector<std::string> lines;
    lines.push_back(fmt::format("Type : {}", item_type_name(item_type)));
    if (slot) lines.push_back(fmt::format("Slot : {}", slot_text(*this)));
    if (armor > 0) lines.push_back(fmt::format("Armor : {}", armor));
    const bool deals_damage = damage_bonus > 0 || dice_count > 0;
    if (deals_damage) {
        // Each die rolls at least 1, so the minimum adds the dice count: 2d6 + 3 shows 5 - 15.
        lines.push_back(fmt::format("Damage : {} - {}", damage_bonus + dice_count,
                                    damage_bonus + dice_count * dice_sides));
    }
    if (const auto classes = class_line(*this)) lines.emplace_back(*classes);

    if (detail) {
        if (item_level > 0) lines.push_back(fmt::format("Item Level : {}", item_level));
        if (dice_count > 0)
            lines.push_back(fmt::format("Dice : {}d{} + {}", dice_count, dice_sides, damage_bonus));
        if (deals_damage) {
            const float average = average_roll(dice_count, dice_sides) + static_cast<float>(damage_bonus);
            // The average hit is divided by the hand's speed value, so a larger value lowers the
            // figure.
            lines.push_back(fmt::format("DPS : {:.1f}", average / hand_attack_speed(hand_kind)));
        }
        // Only the gear formula is asked here; fixed buy prices such as Bread's do not appear
        // through this line.
        if (const int64_t price = vendor_price(*this); price > 0) {
            lines.push_back(fmt::format("Price : {}", format_coins(price)));
        }
    }

    lines.insert(lines.end(), description.begin(), description.end());
    return fmt::format("{}", fmt::join(lines, "\n"));
}

}  // namespace game
