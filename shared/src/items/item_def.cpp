/*
 * Turns item enum values into names by using the value as an index into a matching array. Each
 * array must list its names in the enum's declaration order, because nothing else ties the two
 * together.
 */
#include "items/item_def.h"

#include <array>

namespace game {

namespace {

template <typename Enum, std::size_t N>
std::string_view name_of(const std::array<std::string_view, N>& names, Enum value) {
    // at() throws std::out_of_range for a value past the end, such as a new enumerator whose array
    // was not extended.
    return names.at(static_cast<std::size_t>(value));
}

constexpr std::array<std::string_view, 5> ITEM_TYPE_NAMES = {"Food", "Currency", "Equipment", "Material",
                                                             "Deed"};
constexpr std::array<std::string_view, 4> HAND_KIND_NAMES = {"Sword", "Dagger", "Shield", "Staff"};
constexpr std::array<std::string_view, 6> ARMOR_KIND_NAMES = {"Cloth", "Leather", "Studded",
                                                              "Chain", "Splint",  "Plate"};
constexpr std::array<std::string_view, 11> ITEM_KIND_NAMES = {
    "Bread", "Cheese",    "GoldCoin",   "Pickaxe",    "Axe",  "Stone",
    "Log",   "HouseDeed", "ChapelDeed", "TavernDeed", "Gear",
};

}  // namespace

std::string_view item_type_name(ItemType type) {
    return name_of(ITEM_TYPE_NAMES, type);
}
std::string_view hand_kind_name(HandKind kind) {
    return name_of(HAND_KIND_NAMES, kind);
}
std::string_view armor_kind_name(ArmorKind kind) {
    return name_of(ARMOR_KIND_NAMES, kind);
}
std::string_view item_kind_name(ItemKind kind) {
    return name_of(ITEM_KIND_NAMES, kind);
}

}  // namespace game
