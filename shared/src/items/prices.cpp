/*
 * Prices come from two sources: gear is priced by formula from the tier of its item level, and a
 * few names have fixed amounts in small tables. item_sell_anchor() joins the two for a name, while
 * drop_pool() uses the formula alone to pick items. The functions share only constant tables and
 * keep no state.
 */
#include "items/prices.h"

#include <array>
#include <utility>

#include "items/gear_tiers.h"
#include "items/item_table.h"

namespace game {

namespace {

constexpr std::array<std::pair<std::string_view, int64_t>, 6> BASE_BUY_PRICES = {{
    {"Bread", 1},
    {"Cheese", 3},
    {"Pickaxe_01", 20},
    {"Axe_01", 20},
    {"Stone_01", 8},
    {"Log_01", 8},
}};

constexpr std::array<std::pair<std::string_view, int64_t>, 21> RETIRED_VALUES = {{
    {"Sword_Wood_01", 10},     {"Dagger_Wood_01", 10},   {"Shield_Wood_01", 10},   {"Legs_Copper_01", 10},
    {"Chest_Copper_01", 10},   {"Boots_Copper_01", 10},  {"Helmet_Copper_01", 10}, {"Gloves_Copper_01", 10},
    {"Bracers_Copper_01", 10}, {"Legs_Iron_01", 100},    {"Sword_Iron_01", 100},   {"Chest_Iron_01", 100},
    {"Boots_Iron_01", 100},    {"Dagger_Iron_01", 100},  {"Shield_Iron_01", 100},  {"Helmet_Iron_01", 100},
    {"Gloves_Iron_01", 100},   {"Bracers_Iron_01", 100}, {"Sword_Steel_01", 500},  {"Dagger_Steel_01", 500},
    {"Shield_Steel_01", 500},
}};

template <std::size_t N>
std::optional<int64_t> look_up(const std::array<std::pair<std::string_view, int64_t>, N>& table,
                               std::string_view name) {
    for (const auto& [key, value] : table) {
        if (key == name) return value;
    }
    return std::nullopt;
}

}  // namespace

int64_t dagger_price(int32_t level) {
    const GearTier* tier = gear_tier_for_level(level);
    return tier == nullptr ? 0 : tier->price_base;
}

int64_t vendor_price(const ItemDef& def) {
    const int64_t base = dagger_price(def.item_level);
    if (base == 0) return 0;
    // Multiplying before dividing keeps the fraction until the final cut: a base of 25 gives 75 /
    // 2 = 37.
    if (def.hand_kind == HandKind::Sword) return base * 3 / 2;
    if (def.hand_kind == HandKind::Shield) return base * 16 / 6;
    if (def.hand_kind == HandKind::Staff) return base * 2;
    // Daggers have no branch above, so one without armour ends here at the plain base.
    if (def.slot == "Back" || def.armor <= 0) return base;
    // base * armor / (3 * level), rounded half up
    const int64_t divisor = 3 * static_cast<int64_t>(def.item_level);
    // With base 10, armour 7 and level 4 the divisor is 12, and (70 + 6) / 12 gives 6.
    return (base * def.armor + divisor / 2) / divisor;
}

std::optional<int64_t> base_buy_price(std::string_view name) {
    return look_up(BASE_BUY_PRICES, name);
}

std::optional<int64_t> retired_value(std::string_view name) {
    return look_up(RETIRED_VALUES, name);
}

std::optional<int64_t> item_sell_anchor(std::string_view name) {
    const ItemDef* def = item_by_name(name);
    // Retired values are consulted only when the table lookup fails, so a live item never takes
    // one.
    if (def == nullptr) return retired_value(name);
    if (def->item_type == ItemType::Currency) return std::nullopt;
    if (const std::optional<int64_t> buy = base_buy_price(name)) return buy;
    // This can yield 0, which differs from none: the item exists but has no gear price.
    return vendor_price(*def);
}

std::vector<const ItemDef*> drop_pool(int32_t limit) {
    std::vector<const ItemDef*> pool;
    for (const ItemDef& def : all_items()) {
        // The pool holds pointers to the table's own entries, not copies.
        if (def.item_level >= 1 && def.item_level < limit && vendor_price(def) > 0) pool.push_back(&def);
    }
    return pool;
}

}  // namespace game
