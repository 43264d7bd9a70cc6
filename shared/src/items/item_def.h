#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// One byte each; the position is the value.
enum class ItemType : uint8_t { Food, Currency, Equipment, Material, Deed };
enum class HandKind : uint8_t { Sword, Dagger, Shield, Staff };
enum class ArmorKind : uint8_t { Cloth, Leather, Studded, Chain, Splint, Plate };
enum class ItemKind : uint8_t {
    Bread,
    Cheese,
    GoldCoin,
    Pickaxe,
    Axe,
    Stone,
    Log,
    HouseDeed,
    ChapelDeed,
    TavernDeed,
    Gear,
};

// Variant names exactly as written: stacks carry the item type's name, tooltips show it and the grip
// lookup keys on the hand kind's name.
std::string_view item_type_name(ItemType type);
std::string_view hand_kind_name(HandKind kind);
std::string_view armor_kind_name(ArmorKind kind);
std::string_view item_kind_name(ItemKind kind);

// The static definition of one item.
struct ItemDef {
    std::optional<std::string> slot;  // an EquipSlot key, or "Finger" for either ring slot
    std::optional<std::string> use_action;
    std::string name;
    std::string display_name;
    std::string icon;
    std::vector<std::string> description;
    int32_t max_stack = 1;
    int32_t damage_bonus = 0;
    int32_t dice_count = 0;
    int32_t dice_sides = 4;
    int32_t item_level = 0;
    int32_t armor = 0;
    int32_t health_bonus = 0;
    ItemKind kind = ItemKind::Gear;
    std::optional<ArmorKind> armor_kind;
    ItemType item_type = ItemType::Equipment;
    std::optional<HandKind> hand_kind;
    bool stackable = false;
    bool two_handed = false;

    // Lines joined by single newlines, none at the end; detail adds level, dice, DPS and price.
    std::string full_tooltip(bool detail) const;
};

}  // namespace game
