/*
 * Applies one client message at a time to the Goods passed in and appends the replies to a list.
 * respond_goods picks the handler by message type; the handler changes the goods, directly or
 * through a helper, and then builds replies from the new state, so a reply has to come after the
 * change. The item helpers look slots up through stack_at and mostly test for space before they
 * take anything away. Nothing is remembered between calls except what the Goods hold.
 */
#include "goods.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string_view>
#include <utility>
#include <variant>

#include "equipment/slot_rules.h"
#include "equipment/stat_rules.h"
#include "items/item_table.h"
#include "items/prices.h"
#include "proto/overloaded.h"

namespace test_server {
namespace {

using game::ClientMessage;
using game::ServerMessage;

constexpr int32_t STRENGTH = 5;
constexpr int32_t VITALITY = 10;
constexpr int32_t MOST_BOUGHT_AT_ONCE = 100;

// Slots filled in order; an empty name leaves its slot empty.
game::Inventory filled(size_t slot_count, std::vector<std::pair<std::string_view, int32_t>> stacks) {
    // The slot count is fixed here; stacks beyond it are dropped by the loop condition.
    game::Inventory inv = game::Inventory::new_(slot_count, slot_count);
    for (size_t i = 0; i < stacks.size() && i < slot_count; ++i) {
        if (stacks[i].first.empty()) continue;
        // ItemStack::new_ gives a variant; when it holds no ItemStack, the slot stays empty.
        auto made = game::ItemStack::new_(stacks[i].first, stacks[i].second);
        if (auto* stack = std::get_if<game::ItemStack>(&made)) inv.slots[i] = *stack;
    }
    return inv;
}

// Null for an index past the end and for an empty slot alike, so callers need one test. The
// pointer leads into the inventory itself: copy what is needed from it before changing that slot.
const game::ItemStack* stack_at(const game::Inventory& inv, uint64_t index) {
    return index < inv.slots.size() && inv.slots[index] ? &*inv.slots[index] : nullptr;
}

// How many of `count` a request for `asked` moves: 0 means all; a negative request moves none.
int32_t items_asked(int32_t asked, int32_t count) {
    // With a stack of 3, asking for 0 gives 3, asking for 2 gives 2 and asking for 5 gives 3.
    if (asked < 0) return 0;
    return asked == 0 ? count : std::min(asked, count);
}

// Coins asked for, within what there is; the largest amount means everything.
int64_t coins_asked(int64_t asked, int64_t available) {
    // With 40 available, asking for 100 gives 40 and asking for 0 or less gives 0. Unlike
    // items_asked, 0 does not mean all here. A negative balance counts as 0, so the result is
    // never negative.
    return asked <= 0 ? 0 : std::min(asked, std::max<int64_t>(available, 0));
}

// Moves items of one slot into another container, all or nothing.
bool move_stack(game::Inventory& from, uint64_t index, int32_t asked, game::Inventory& to) {
    const game::ItemStack* stack = stack_at(from, index);
    if (!stack) return false;
    const int32_t amount = items_asked(asked, stack->count);
    // Copied because the removal below may empty the slot that `stack` points into.
    const std::string name = stack->name;
    // Space for the whole amount is tested before anything is removed; there is no partial move
    // when only some of it would fit.
    if (amount <= 0 || !to.has_space_for(name, amount)) return false;
    from.remove_from_slot(index, amount);
    // A value from add_item counts as failure, here and in the other helpers.
    return !to.add_item(name, amount).has_value();
}

std::optional<std::vector<game::EquipSlot>> slots_for(const std::string& item) {
    return game::valid_equipment_slots(item);
}

// An item without any valid slots fits nowhere.
bool fits(const std::string& item, game::EquipSlot slot) {
    const auto slots = slots_for(item);
    return slots && std::find(slots->begin(), slots->end(), slot) != slots->end();
}

// The equipment map is keyed by the slot's text name, so each enum value passes through here
// before a lookup.
std::string key(game::EquipSlot slot) {
    return std::string(game::equip_slot_key(slot));
}

// Puts the item of an inventory slot on, handing back what it replaces. Worked on copies: a step that
// fails leaves the goods as they were.
void equip(Goods& goods, uint64_t index, const std::string& asked_slot) {
    const game::ItemStack* stack = stack_at(goods.inventory, index);
    if (!stack) return;
    const std::string item = stack->name;
    const auto slots = slots_for(item);
    if (!slots || slots->empty()) return;
    std::optional<game::EquipSlot> target;
    // With no slot named, the first free one among the item's valid slots is taken; if all are
    // occupied, the first valid slot is used and its item replaced. A named slot that is unknown
    // or does not suit the item leaves target empty, and nothing happens.
    if (asked_slot.empty()) {
        const auto free = std::find_if(slots->begin(), slots->end(),
                                       [&](game::EquipSlot s) { return !goods.equipment.contains(key(s)); });
        target = free != slots->end() ? *free : slots->front();
    } else if (const auto named = game::equip_slot_from_key(asked_slot); named && fits(item, *named)) {
        target = named;
    }
    // An off-hand item is refused while the gear now worn blocks that hand. The reverse case, a
    // new main-hand item that blocks the off hand, is handled below by taking the off-hand item
    // off.
    if (!target || (*target == game::EquipSlot::OffHand && game::offhand_blocked(goods.equipment))) return;

    game::Inventory inventory = goods.inventory;
    game::EquipmentMap equipment = goods.equipment;
    // Removing first lets a full bag still swap: a single item leaves its slot, and the replaced
    // item can go there.
    inventory.remove_from_slot(index, 1);
    std::vector<std::string> taken_off;
    if (const auto worn = equipment.find(key(*target)); worn != equipment.end())
        taken_off.push_back(worn->second);
    equipment.insert_or_assign(key(*target), item);
    // Asked of the updated copy, because it is the new main-hand item that decides. Up to two
    // items can thus come off in one request.
    if (*target == game::EquipSlot::MainHand && game::offhand_blocked(equipment)) {
        if (const auto off = equipment.find(key(game::EquipSlot::OffHand)); off != equipment.end()) {
            taken_off.push_back(off->second);
            equipment.erase(off);
        }
    }
    // Say the main-hand swap also frees the off hand: the old weapon may take the vacated slot,
    // but the second item needs room too. If it finds none, the return drops both copies and the
    // goods stay untouched.
    for (const std::string& name : taken_off)
        if (inventory.add_item(name, 1)) return;
    goods.inventory = std::move(inventory);
    goods.equipment = std::move(equipment);
}

// The item is added to the bag before it is erased from the equipment, so a failed add leaves it
// worn. An unknown slot name is simply not found in the map.
void unequip(Goods& goods, const std::string& slot) {
    const auto worn = goods.equipment.find(slot);
    if (worn == goods.equipment.end() || !goods.inventory.has_space_for(worn->second, 1)) return;
    if (goods.inventory.add_item(worn->second, 1)) return;
    goods.equipment.erase(worn);
}

// Moves a worn item to another slot, or swaps two worn items when the target is occupied. A swap
// needs each item to fit the other's slot; otherwise neither moves.
void move_equipment(Goods& goods, const std::string& from_key, const std::string& to_key) {
    const auto from = game::equip_slot_from_key(from_key);
    const auto to = game::equip_slot_from_key(to_key);
    if (!from || !to || from == to || !goods.equipment.contains(from_key)) return;
    // A copy, since the entry is erased before the item is stored under its new key.
    const std::string item = goods.equipment.at(from_key);
    if (!fits(item, *to)) return;
    const auto there = goods.equipment.find(to_key);
    if (there != goods.equipment.end()) {
        if (!fits(there->second, *from)) return;
        std::swap(goods.equipment.at(from_key), there->second);
        return;
    }
    goods.equipment.erase(from_key);
    goods.equipment.insert_or_assign(to_key, item);
}

// Food loses one item per use, while a coin stack is turned into purse money whole. Other items
// stay as they are, and the handler still replies with the unchanged goods.
void use_item(Goods& goods, uint64_t index) {
    const game::ItemStack* stack = stack_at(goods.inventory, index);
    if (!stack) return;
    if (stack->name == "Bread" || stack->name == "Cheese") {
        goods.inventory.remove_from_slot(index, 1);
    } else if (stack->name == "GoldCoin") {
        // Credits what remove_from_slot returns rather than the count that was asked for.
        goods.coins += goods.inventory.remove_from_slot(index, stack->count);
    }
}

ServerMessage vendor_stock(const Goods& goods) {
    return ServerMessage::VendorStock{SMITH, smith_stock(), goods.buyback};
}

// Returns the text of the refusal, or nullopt when the purchase went through. The checks for
// offer, amount and space come before any payment.
std::optional<std::string> buy(Goods& goods, const std::string& item, int32_t amount) {
    const std::vector<game::StockEntry> stock = smith_stock();
    const auto offer = std::find_if(stock.begin(), stock.end(), [&](const game::StockEntry& e) {
        // An offer can be in the stock list and still not be buyable; it gets the same refusal as
        // an unknown name.
        return e.item_name == item && e.buyable;
    });
    if (offer == stock.end()) return "Not for sale";
    // The upper limit also keeps the products of price or material count and amount small.
    if (amount <= 0 || amount > MOST_BOUGHT_AT_ONCE) return "Cannot buy that many";
    // Space is judged while the materials are still in the bag, so slots that paying would empty
    // do not count.
    if (!goods.inventory.has_space_for(item, amount)) return "Inventory full";
    if (offer->cost_items.empty()) {
        // Widened before multiplying: 3 swords at 500 cost 1500, compared with the purse in 64
        // bits.
        const int64_t cost = int64_t{offer->cost_copper} * amount;
        if (goods.coins < cost) return "Not enough coins";
        goods.coins -= cost;
    } else {
        // Every material is counted before the first is removed. With 10 logs but only 4 stones, a
        // deed that costs 10 and 5 is refused and the logs stay.
        for (const auto& [name, count] : offer->cost_items)
            if (goods.inventory.count_item(name) < int64_t{count} * amount) return "Not enough materials";
        for (const auto& [name, count] : offer->cost_items) goods.inventory.remove_item(name, count * amount);
    }
    return goods.inventory.add_item(item, amount) ? std::optional<std::string>("Inventory full")
                                                  : std::nullopt;
}

// Sells the whole stack of a slot; the message carries no amount that is used here.
void sell(Goods& goods, uint64_t index) {
    const game::ItemStack* stack = stack_at(goods.inventory, index);
    if (!stack) return;
    // An item without an anchor price counts as 0: it leaves the bag for no coins and is offered
    // back for none.
    const int64_t each = game::item_sell_anchor(stack->name).value_or(0);
    // Divides after multiplying, so rounding down happens once per stack: 3 items at 6 pay 18 / 4
    // = 4, where a quarter of each would give only 3.
    const int64_t paid = each * stack->count / 4;
    // The newest sale comes last; the oldest go once the list is full.
    goods.buyback.push_back(
        {stack->name, stack->count, static_cast<int32_t>(std::min<int64_t>(paid, INT32_MAX))});
    if (goods.buyback.size() > BUYBACK_LIMIT) goods.buyback.erase(goods.buyback.begin());
    goods.coins += paid;
    // Comes last because `stack` points into this slot and is read up to here.
    goods.inventory.remove_from_slot(index, stack->count);
}

// Entries are bought back whole, at the price the sale recorded. Coins and list change only after
// the items are in the bag, so each refusal leaves all three as they were.
std::optional<std::string> buy_back(Goods& goods, uint64_t index) {
    if (index >= goods.buyback.size()) return "No such offer";
    const game::BuybackEntry entry = goods.buyback[index];
    if (goods.coins < entry.cost_copper) return "Not enough coins";
    if (entry.amount <= 0 || !goods.inventory.has_space_for(entry.item_name, entry.amount))
        return "Inventory full";
    if (goods.inventory.add_item(entry.item_name, entry.amount)) return "Inventory full";
    goods.coins -= entry.cost_copper;
    // Later entries move down by one, so the client's old indices no longer hold; the handler
    // sends the list again.
    goods.buyback.erase(goods.buyback.begin() + static_cast<std::ptrdiff_t>(index));
    return std::nullopt;
}

// Sizes are compared first because std::equal reads as many characters from b as a has. The
// unsigned char parameters matter: tolower is undefined for negative values other than EOF.
bool same_ignoring_case(const std::string& a, const std::string& b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

// The client names a chest by its tile, so a house of the right kind must stand exactly there and
// belong to the account. Matching coordinates alone are not enough.
bool own_house(const std::string& account, const std::vector<game::HouseSnapshot>& houses, int32_t tx,
               int32_t ty) {
    return std::any_of(houses.begin(), houses.end(), [&](const game::HouseSnapshot& h) {
        return h.tx == tx && h.ty == ty && h.kind == game::HouseKind::House &&
               same_ignoring_case(h.owner, account);
    });
}

ServerMessage house_chest(const Goods& goods, int32_t tx, int32_t ty) {
    return ServerMessage::HouseChest{tx, ty, goods.house_chest, goods.house_coins};
}

// `looted` is the amount of coins just taken, not what remains; replies to taking an item pass 0.
ServerMessage corpse_loot(const Goods& goods, int64_t looted) {
    return ServerMessage::CorpseLoot{goods.corpse_id, goods.corpse_items, looted};
}

}  // namespace

// Slot positions follow list order, so reordering a list changes the index at which a client finds
// each item. The bag gets eleven entries for 15 slots: slot 1 is left empty by its blank name, as
// are the last four.
Goods starting_goods() {
    Goods g;
    g.inventory = filled(15, {{"Bread", 3},
                              {"", 0},
                              {"Pickaxe_01", 1},
                              {"Staff_04", 1},
                              {"Shield_04", 1},
                              {"Plate_Head_04", 1},
                              {"Log_01", 12},
                              {"Stone_01", 6},
                              {"House_Deed", 1},
                              {"Cheese", 2},
                              {"GoldCoin", 2}});
    g.equipment = {{"MainHand", "Sword_04"}, {"Chest", "Leather_Chest_04"}, {"Back", "Cloak_04"}};
    g.coins = 12345;
    g.chest = filled(30, {{"Bread", 5}, {"Stone_01", 3}, {"", 0}, {"Axe_01", 1}});
    g.chest_coins = 500;
    g.house_chest = filled(10, {{"Log_01", 4}, {"Cloth_Head_04", 1}});
    g.house_coins = 250;
    for (const auto& [name, count] : {std::pair{"Bread", 1}, std::pair{"Leather_Feet_04", 1}}) {
        // A stack that cannot be made is left out, so the corpse list has no gaps, unlike the
        // slots of an inventory.
        auto made = game::ItemStack::new_(name, count);
        if (auto* stack = std::get_if<game::ItemStack>(&made)) g.corpse_items.push_back(*stack);
    }
    g.corpse_coins = 40;
    return g;
}

// Each entry gives name, price in coins, whether it can be bought, and materials. When materials
// are listed, buy takes those and ignores the coin price. The deed's 10 logs and 5 stones are
// covered once by the starting 12 and 6.
std::vector<game::StockEntry> smith_stock() {
    return {{"Sword_04", 500, true, {}},
            {"Bread", 5, true, {}},
            {"Shield_04", 400, true, {}},
            {"Pickaxe_01", 150, true, {}},
            {"House_Deed", 0, true, {{"Log_01", 10}, {"Stone_01", 5}}},
            {"Cheese", 12, true, {}},
            {"Plate_Chest_04", 2000, false, {}}};
}

// Stats are worked out anew from the equipment each time, so a reply sent after a gear change
// carries the matching stats.
ServerMessage player_data(const Goods& goods) {
    return ServerMessage::PlayerData{goods.inventory, goods.equipment,
                                     game::stats_for(STRENGTH, VITALITY, goods.equipment), goods.coins};
}

// True means the message type belongs here, even if the request was refused or changed nothing;
// many refusals give no reply at all. Replies are appended, so what `out` already holds stays.
bool respond_goods(Goods& goods, const std::string& account, const std::vector<game::HouseSnapshot>& houses,
                   const ClientMessage& message, std::vector<ServerMessage>& out) {
    const auto mine = [&](int32_t tx, int32_t ty) { return own_house(account, houses, tx, ty); };
    return std::visit(
        game::Overloaded{
            [&](const ClientMessage::InventoryMove& m) {
                // Indices and amount go to the inventory unchecked here. The reply follows in any
                // case, which gives the client the actual state again.
                goods.inventory.move_between_slots(m.from_index, m.to_index, m.amount);
                out.push_back(player_data(goods));
                return true;
            },
            [&](const ClientMessage::UseItem& m) {
                use_item(goods, m.index);
                out.push_back(player_data(goods));
                return true;
            },
            [&](const ClientMessage::EquipItem& m) {
                equip(goods, m.index, m.slot);
                out.push_back(player_data(goods));
                return true;
            },
            [&](const ClientMessage::UnequipItem& m) {
                unequip(goods, m.slot);
                out.push_back(player_data(goods));
                return true;
            },
            [&](const ClientMessage::MoveEquipment& m) {
                move_equipment(goods, m.from_slot, m.to_slot);
                out.push_back(player_data(goods));
                return true;
            },
            // The shared chest shows in the next world snapshot.
            [&](const ClientMessage::ChestDeposit& m) {
                if (move_stack(goods.inventory, m.index, m.amount, goods.chest))
                    out.push_back(player_data(goods));
                return true;
            },
            [&](const ClientMessage::ChestWithdraw& m) {
                if (move_stack(goods.chest, m.index, m.amount, goods.inventory))
                    out.push_back(player_data(goods));
                return true;
            },
            [&](const ClientMessage::ChestDepositCoins& m) {
                // The same amount leaves one balance and enters the other, so the total stays
                // equal. With 12345 in the purse, a deposit of 20000 moves 12345.
                const int64_t moved = coins_asked(m.amount, goods.coins);
                goods.coins -= moved;
                goods.chest_coins += moved;
                out.push_back(player_data(goods));
                return true;
            },
            [&](const ClientMessage::ChestWithdrawCoins& m) {
                const int64_t moved = coins_asked(m.amount, goods.chest_coins);
                goods.chest_coins -= moved;
                goods.coins += moved;
                out.push_back(player_data(goods));
                return true;
            },
            [&](const ClientMessage::OpenVendor& m) {
                if (m.npc_id == SMITH) out.push_back(vendor_stock(goods));
                return true;
            },
            [&](const ClientMessage::BuyItem& m) {
                // Requests to any other npc are taken as handled, without reply.
                if (m.npc_id != SMITH) return true;
                if (std::optional<std::string> refused = buy(goods, m.item_name, m.amount))
                    out.push_back(ServerMessage::BuyItemFail{std::move(*refused)});
                else
                    out.push_back(player_data(goods));
                return true;
            },
            [&](const ClientMessage::SellItem& m) {
                if (m.npc_id != SMITH) return true;
                sell(goods, m.index);
                out.push_back(player_data(goods));
                // The stock is sent again because the sale has added an entry to the buyback list.
                out.push_back(vendor_stock(goods));
                return true;
            },
            [&](const ClientMessage::VendorBuyback& m) {
                if (m.npc_id != SMITH) return true;
                if (std::optional<std::string> refused = buy_back(goods, m.index)) {
                    out.push_back(ServerMessage::BuyItemFail{std::move(*refused)});
                    return true;
                }
                out.push_back(player_data(goods));
                out.push_back(vendor_stock(goods));
                return true;
            },
            // Opening the corpse puts its coins in the purse; the reply says how many.
            [&](const ClientMessage::LootCorpse& m) {
                if (m.corpse_id != goods.corpse_id) {
                    out.push_back(ServerMessage::CorpseLootFail{"Nothing to loot"});
                    return true;
                }
                // Reads the coins and sets them to 0 in one step, so opening the corpse again pays
                // nothing. The first opening pays 40 from the starting goods; a second one replies
                // with 0 and sends no player data.
                const int64_t looted = std::exchange(goods.corpse_coins, 0);
                goods.coins += looted;
                out.push_back(corpse_loot(goods, looted));
                if (looted > 0) out.push_back(player_data(goods));
                return true;
            },
            [&](const ClientMessage::LootCorpseItem& m) {
                if (m.corpse_id != goods.corpse_id || m.index >= goods.corpse_items.size()) return true;
                // A copy, because the entry is erased once the item is in the bag.
                const game::ItemStack item = goods.corpse_items[m.index];
                // The whole stack is taken or none of it; without room the item stays on the
                // corpse and no reply is sent.
                if (!goods.inventory.has_space_for(item.name, item.count) ||
                    goods.inventory.add_item(item.name, item.count))
                    return true;
                // Closes the gap, so later items move down one index; the loot list sent next
                // shows the client the new positions.
                goods.corpse_items.erase(goods.corpse_items.begin() + static_cast<std::ptrdiff_t>(m.index));
                out.push_back(corpse_loot(goods, 0));
                out.push_back(player_data(goods));
                return true;
            },
            [&](const ClientMessage::OpenHouseChest& m) {
                if (mine(m.tx, m.ty))
                    out.push_back(house_chest(goods, m.tx, m.ty));
                else
                    out.push_back(ServerMessage::HouseChestFail{"Not your house"});
                return true;
            },
            [&](const ClientMessage::HouseChestDeposit& m) {
                // Ownership is tested first, and && stops there, so items never move for a house
                // that is not the account's. The house only grants access: the contents come from
                // the one house chest in the goods, whichever own house is named.
                if (mine(m.tx, m.ty) && move_stack(goods.inventory, m.index, m.amount, goods.house_chest)) {
                    out.push_back(house_chest(goods, m.tx, m.ty));
                    out.push_back(player_data(goods));
                }
                return true;
            },
            [&](const ClientMessage::HouseChestWithdraw& m) {
                if (mine(m.tx, m.ty) && move_stack(goods.house_chest, m.index, m.amount, goods.inventory)) {
                    out.push_back(house_chest(goods, m.tx, m.ty));
                    out.push_back(player_data(goods));
                }
                return true;
            },
            [&](const ClientMessage::HouseChestDepositCoins& m) {
                // Unlike opening, a coin request for another's house ends without a failure
                // message.
                if (!mine(m.tx, m.ty)) return true;
                const int64_t moved = coins_asked(m.amount, goods.coins);
                goods.coins -= moved;
                goods.house_coins += moved;
                out.push_back(house_chest(goods, m.tx, m.ty));
                out.push_back(player_data(goods));
                return true;
            },
            [&](const ClientMessage::HouseChestWithdrawCoins& m) {
                if (!mine(m.tx, m.ty)) return true;
                const int64_t moved = coins_asked(m.amount, goods.house_coins);
                goods.house_coins -= moved;
                goods.coins += moved;
                out.push_back(house_chest(goods, m.tx, m.ty));
                out.push_back(player_data(goods));
                return true;
            },
            [&](const auto&) { return false; },
        },
        message.value);
}

}  // namespace test_server
