/*
 * Owns the item definitions and finds them by name. The first lookup builds the index, and before
 * it the list if all_items has not done so already: the fixed items, then the gear moved in from
 * gen_gear. Both live in function-local statics handed out read-only, so returned spans and
 * pointers stay valid until static destruction. The index holds pointers and name views into the
 * list, not copies.
 */
#include "items/item_table.h"

#include <string>

#include "items/gear_gen.h"

namespace game {

namespace {

ItemDef fixed_item(ItemKind kind, std::string_view name, std::string_view display_name, std::string_view icon,
                   ItemType type, int32_t max_stack, std::vector<std::string> description) {
    ItemDef def;
    def.name = name;
    def.display_name = display_name;
    def.icon = icon;
    def.description = std::move(description);
    def.max_stack = max_stack;
    def.kind = kind;
    def.item_type = type;
    // Derived from the limit so the two cannot disagree: Stone at 99 is stackable, a tool at 1 is
    // not.
    def.stackable = max_stack > 1;
    return def;
}

ItemDef food(ItemKind kind, std::string_view name, std::string_view line) {
    // One name serves as lookup key, display name and icon.
    ItemDef def = fixed_item(kind, name, name, name, ItemType::Food, 20, {std::string(line)});
    def.use_action = "food_buff";
    return def;
}

ItemDef tool(ItemKind kind, std::string_view name, std::string_view display_name, std::string_view icon) {
    ItemDef def = fixed_item(kind, name, display_name, icon, ItemType::Equipment, 1, {});
    def.slot = "MainHand";
    def.damage_bonus = 3;
    // The sides keep their default of 4, so a tool adds 3 + 1d4. Its hand kind stays empty, which
    // sets it apart from the generated weapons.
    def.dice_count = 1;
    return def;
}

ItemDef deed(ItemKind kind, std::string_view name, std::string_view display_name, std::string_view icon,
             std::string_view size_line, std::string_view slots_line) {
    ItemDef def =
        fixed_item(kind, name, display_name, icon, ItemType::Deed, 1,
                   {"Right-click, then click a spot.", std::string(size_line), std::string(slots_line)});
    def.use_action = "place_house";
    return def;
}

// Position in this list equals the kind value.
void append_fixed_items(std::vector<ItemDef>& out) {
    out.push_back(food(ItemKind::Bread, "Bread", "Restores 2 HP/s for 60s. Buff stops on combat."));
    out.push_back(food(ItemKind::Cheese, "Cheese", "Restores 4 HP/s for 60s. Buff stops on combat."));
    out.push_back(fixed_item(ItemKind::GoldCoin, "GoldCoin", "GoldCoin", "GoldCoin", ItemType::Currency, 100,
                             {"Shiny!", "Right-click : convert the stack to copper (1:1)."}));
    out.push_back(tool(ItemKind::Pickaxe, "Pickaxe_01", "Pickaxe", "pickaxe_01"));
    out.push_back(tool(ItemKind::Axe, "Axe_01", "Axe", "axe_01"));
    out.push_back(fixed_item(ItemKind::Stone, "Stone_01", "Stone", "Stone_01", ItemType::Material, 99,
                             {"Mined from boulders."}));
    out.push_back(fixed_item(ItemKind::Log, "Log_01", "Log", "Log_01", ItemType::Material, 99,
                             {"Chopped from trees."}));
    out.push_back(deed(ItemKind::HouseDeed, "House_Deed", "House Deed", "HouseDeed",
                       "2x3 on grass, next to a road.", "+2 character slots."));
    out.push_back(deed(ItemKind::ChapelDeed, "Chapel_Deed", "Chapel Deed", "ChapelDeed",
                       "4x6 on grass, next to a road.", "No extra character slots."));
    out.push_back(deed(ItemKind::TavernDeed, "Tavern_Deed", "Tavern Deed", "TavernDeed",
                       "7x4 on grass, next to a road.", "No extra character slots."));
}

const std::vector<ItemDef>& item_list() {
    // Function-local statics are initialised exactly once, even under concurrent first calls.
    static const std::vector<ItemDef> items = build_item_list();
    return items;
}

const ItemIndex& item_index() {
    // Calling item_list() inside the initialiser completes the list before the index points into
    // it, whichever of the two is asked for first.
    static const ItemIndex index = build_item_index(item_list());
    return index;
}

}  // namespace

std::vector<ItemDef> build_item_list() {
    std::vector<ItemDef> gear = gen_gear();
    std::vector<ItemDef> items;
    // The 10 matches the entries written by append_fixed_items; with 205 pieces of gear the list
    // holds 215. A wrong figure would only cost a reallocation or spare memory.
    items.reserve(10 + gear.size());
    append_fixed_items(items);
    for (ItemDef& def : gear) items.push_back(std::move(def));
    return items;
}

// Keys and values both refer to the caller's definitions, so these must outlive the index and stay
// in place. An index built from a temporary list would dangle.
ItemIndex build_item_index(std::span<const ItemDef> items) {
    ItemIndex by_name;
    by_name.reserve(items.size());
    // A later equal name replaces an earlier one.
    for (const ItemDef& def : items) by_name.insert_or_assign(def.name, &def);
    return by_name;
}

std::span<const ItemDef> all_items() {
    return item_list();
}

const ItemDef* item_by_name(std::string_view name) {
    const auto& index = item_index();
    // The keys are views too, so a lookup builds no std::string.
    const auto it = index.find(name);
    return it == index.end() ? nullptr : it->second;
}

}  // namespace game
