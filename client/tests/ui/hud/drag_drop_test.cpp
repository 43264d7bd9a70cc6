/*
 * Presses and releases the left button on item tiles, panes and buttons, and compares the requests
 * sent to the server and the item left in the hand. Goods fills the containers and spawns the
 * nodes. A press with an empty hand on a filled tile picks its stack up without a request; the
 * next press on a drop target, or a release anywhere, ends the hold and sends at most one request.
 * The HudFlags for the house chest and the vendor decide whether those two can take part. The hand
 * is shared state, so tests reset or set it wherever a press must start from a known hold.
 */
#include "ui/hud/drag_drop.h"

#include <limits>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/item_rig.h"

namespace client {
namespace {

using engine::Entity;
using game::ClientMessage;
using game::EquipSlot;
using testing::messages;
using testing::slots_of;
using testing::stack_of;

// Identifies the open house chest: HudFlags carries this pair, and each house chest request
// repeats it as its first two fields.
constexpr std::pair<int32_t, int32_t> HOUSE{150, 490};

// The rig with one node of every kind the systems read, and goods in every container.
struct Goods : testing::ItemRig {
    std::vector<Entity> inv, chest, house, corpse;
    std::map<EquipSlot, Entity> equip;
    Entity chest_pane, house_pane, sell_pane, buyback, offer, chest_put_all, chest_take_1c, house_put_1g,
        house_take_all;

    // Slot indices matter below. Inventory slot 0 holds five Bread, slot 1 is empty and slot 2
    // holds one Pickaxe_01; in the house chest slot 0 is empty and the four Log_01 are in slot 1.
    // Mystery_Hat is worn on the head as an item the item table does not know.
    Goods() {
        for (size_t i = 0; i < 15; ++i) inv.push_back(node(InvSlot{i}));
        for (EquipSlot s : game::ALL_EQUIP_SLOTS) equip[s] = node(EquipSlotButton{s});
        for (size_t i = 0; i < 3; ++i) {
            chest.push_back(node(ChestSlot{i}));
            house.push_back(node(HouseChestSlot{i}));
            corpse.push_back(node(CorpseSlot{i}));
        }
        chest_pane = node(ChestPane{});
        house_pane = node(HouseChestPane{});
        sell_pane = node(SellPane{});
        buyback = node(BuybackSlot{0});
        offer = node(VendorItemButton{"Bread"});
        chest_put_all = node(ChestCoinButton{ALL_COINS, true});
        chest_take_1c = node(ChestCoinButton{1, false});
        house_put_1g = node(HouseChestCoinButton{10'000, true});
        house_take_all = node(HouseChestCoinButton{ALL_COINS, false});

        PlayerData& player = world().resource_mut<PlayerData>();
        player.inventory = slots_of({{"Bread", 5}, {"", 0}, {"Pickaxe_01", 1}}, 15);
        player.equipment = {{"MainHand", "Sword_04"}, {"Head", "Mystery_Hat"}};
        WorldState& state = world().resource_mut<WorldState>();
        state.snapshot.chest = game::ChestSnapshot{{}, slots_of({{"Bread", 4}}, 15), 0};
        HouseChestState& chest_state = world().resource_mut<HouseChestState>();
        chest_state.items = slots_of({{"", 0}, {"Log_01", 4}}, 10);
        CorpseLootState& loot = world().resource_mut<CorpseLootState>();
        loot.open = true;
        loot.corpse_id = 7;
        frame();
    }
    // An empty flag means the window is closed. The vendor's name "smith" comes back in the buy,
    // sell and buy-back requests.
    void open_containers(bool house_chest, bool vendor) {
        HudFlags& flags = world().resource_mut<HudFlags>();
        flags.house_chest = house_chest ? std::optional(HOUSE) : std::nullopt;
        flags.vendor = vendor ? std::optional<std::string>("smith") : std::nullopt;
    }
    // Puts an item in the hand directly, without the press that would pick it up, so a drop can be
    // tested alone. HeldItem takes its fields in another order than these parameters: stack,
    // source, slot, index.
    void hold(HeldSource source, std::optional<game::ItemStack> stack, uint64_t index = 0,
              EquipSlot slot = EquipSlot::MainHand) {
        held() = HeldItem{std::move(stack), source, slot, index};
    }
};

enum class Mode { Press, Release };

struct HoldSpec {
    HeldSource source;
    // Empty when the item is held but its stack is unknown, which is a different state from an
    // empty hand; that one is told by the source None.
    std::optional<game::ItemStack> stack;
    uint64_t index = 0;
    EquipSlot slot = EquipSlot::MainHand;
};

TEST(DragDrop, the_held_item_dropped_on_a_target_sends_exactly_its_one_request) {
    const HoldSpec bread{HeldSource::Inventory, stack_of("Bread", 5), 0};
    // A single Bread split off the five in slot 0: same source and index as the whole stack, only
    // the count differs.
    const HoldSpec split{HeldSource::Inventory, stack_of("Bread", 1), 0};
    const HoldSpec unknown{HeldSource::Inventory, std::nullopt, 6};
    // Worn gear is named by its slot. The index 9 is a decoy that must not show up in a request.
    const HoldSpec sword{HeldSource::Equipment, stack_of("Sword_04", 1), 9, EquipSlot::MainHand};
    const HoldSpec chest_bread{HeldSource::Chest, stack_of("Bread", 4), 0};
    const HoldSpec house_log{HeldSource::HouseChest, stack_of("Log_01", 4), 1};
    // Targets, by name: "inv4", "head", "chest", "chest_pane", "house", "house_pane", "sell", "buyback",
    // "nothing".
    struct Row {
        const char* what;
        HoldSpec hold;
        Mode mode;
        const char* target;
        bool shift;
        bool house_open;
        bool vendor_open;
        std::vector<ClientMessage> want;
    };
    // An inventory move states the real count, so five Bread go as 5. Chest requests name the
    // source slot and then an amount, where 0 asks for the whole stack and 1 for a single item.
    const auto move = [](int32_t amount) { return messages(ClientMessage::InventoryMove{0, 4, amount}); };
    const auto deposit = [](int32_t amount) { return messages(ClientMessage::ChestDeposit{0, amount}); };
    const auto house_deposit = [](int32_t amount) {
        return messages(ClientMessage::HouseChestDeposit{HOUSE.first, HOUSE.second, 0, amount});
    };
    const std::vector<ClientMessage> none;
    // Shift counts only on a press, where it lowers the amount to one: Bread on "inv4" sends 1
    // instead of 5, and on the chest 1 instead of 0. A release ignores it. The split Bread shows
    // the difference between the two kinds of amount: a move sends its count of 1, but the chest
    // gets 0 and so takes all that lies in slot 0. Rows that want none are pairs with no request,
    // such as worn gear into a chest or one chest into the other, or need a window that is closed.
    const Row rows[] = {
        // From the inventory.
        {"stack onto a slot", bread, Mode::Press, "inv4", false, false, false, move(5)},
        {"one of the stack with Shift", bread, Mode::Press, "inv4", true, false, false, move(1)},
        {"released onto a slot", bread, Mode::Release, "inv4", false, false, false, move(5)},
        {"a release never reads Shift", bread, Mode::Release, "inv4", true, false, false, move(5)},
        {"onto an equipment slot", bread, Mode::Press, "head", false, false, false,
         messages(ClientMessage::EquipItem{0, "Head"})},
        {"released on an equipment slot", bread, Mode::Release, "head", true, false, false,
         messages(ClientMessage::EquipItem{0, "Head"})},
        {"into the trade chest", bread, Mode::Press, "chest", false, false, false, deposit(0)},
        {"one into the trade chest", bread, Mode::Press, "chest", true, false, false, deposit(1)},
        {"released on the chest pane", bread, Mode::Release, "chest_pane", true, false, false, deposit(0)},
        {"released on a chest tile", bread, Mode::Release, "chest", false, false, false, deposit(0)},
        {"into the open house chest", bread, Mode::Press, "house", false, true, false, house_deposit(0)},
        {"one into the open house chest", bread, Mode::Press, "house", true, true, false, house_deposit(1)},
        {"released on the house pane", bread, Mode::Release, "house_pane", true, true, false,
         house_deposit(0)},
        {"into a closed house chest", bread, Mode::Press, "house", false, false, false, none},
        {"released on a closed house chest", bread, Mode::Release, "house_pane", false, false, false, none},
        {"sold on the sell pane", bread, Mode::Release, "sell", false, false, true,
         messages(ClientMessage::SellItem{"smith", 0})},
        {"sold on a buy-back tile", bread, Mode::Release, "buyback", false, false, true,
         messages(ClientMessage::SellItem{"smith", 0})},
        {"no vendor to sell to", bread, Mode::Release, "sell", false, false, false, none},
        {"released over nothing", bread, Mode::Release, "nothing", false, true, true, none},
        // The split single item: a move of one, with or without Shift; the chest takes the stack.
        {"split onto a slot", split, Mode::Press, "inv4", false, false, false, move(1)},
        {"split onto a slot with Shift", split, Mode::Press, "inv4", true, false, false, move(1)},
        {"split into the chest", split, Mode::Press, "chest", false, false, false, deposit(0)},
        {"split into the chest with Shift", split, Mode::Press, "chest", true, false, false, deposit(1)},
        {"a hold without a stack moves 0", unknown, Mode::Press, "inv4", true, false, false,
         messages(ClientMessage::InventoryMove{6, 4, 0})},
        // From the equipment.
        {"taken off onto a slot", sword, Mode::Press, "inv4", false, false, false,
         messages(ClientMessage::UnequipItem{"MainHand"})},
        {"released onto a slot", sword, Mode::Release, "inv4", false, false, false,
         messages(ClientMessage::UnequipItem{"MainHand"})},
        {"moved to another slot", sword, Mode::Release, "head", false, false, false,
         messages(ClientMessage::MoveEquipment{"MainHand", "Head"})},
        {"worn gear into the chest", sword, Mode::Release, "chest", false, false, false, none},
        {"worn gear on the chest", sword, Mode::Press, "chest", false, false, false, none},
        {"worn gear into the house chest", sword, Mode::Press, "house", false, true, false, none},
        {"worn gear is not sold", sword, Mode::Release, "sell", false, false, true, none},
        // From the trade chest.
        {"taken out", chest_bread, Mode::Press, "inv4", false, false, false,
         messages(ClientMessage::ChestWithdraw{0, 0})},
        {"one taken out", chest_bread, Mode::Press, "inv4", true, false, false,
         messages(ClientMessage::ChestWithdraw{0, 1})},
        {"released: all of it, also with Shift", chest_bread, Mode::Release, "inv4", true, false, false,
         messages(ClientMessage::ChestWithdraw{0, 0})},
        {"a chest item on an equipment slot", chest_bread, Mode::Press, "head", false, false, false, none},
        {"a chest item on the chest", chest_bread, Mode::Release, "chest_pane", false, false, false, none},
        // From the house chest.
        {"taken out of the open house chest", house_log, Mode::Press, "inv4", true, true, false,
         messages(ClientMessage::HouseChestWithdraw{HOUSE.first, HOUSE.second, 1, 1})},
        {"released out of it", house_log, Mode::Release, "inv4", false, true, false,
         messages(ClientMessage::HouseChestWithdraw{HOUSE.first, HOUSE.second, 1, 0})},
        {"after its window closed", house_log, Mode::Release, "inv4", false, false, false, none},
        {"a house chest item on the trade chest", house_log, Mode::Press, "chest", false, true, false, none},
    };
    Goods rig;
    // Chest and house targets are tile 2 on purpose: the index of the tile dropped on is not part
    // of a deposit, so a 2 in the request would be wrong. The same goes for slot 4 in a
    // withdrawal.
    const std::map<std::string, std::optional<Entity>> targets{
        {"inv4", rig.inv[4]},     {"head", rig.equip[EquipSlot::Head]},
        {"chest", rig.chest[2]},  {"chest_pane", rig.chest_pane},
        {"house", rig.house[2]},  {"house_pane", rig.house_pane},
        {"sell", rig.sell_pane},  {"buyback", rig.buyback},
        {"nothing", std::nullopt}};
    // One rig serves all rows. Flags and hold are set anew for each, and take() hands over just
    // the requests of that row.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        rig.open_containers(row.house_open, row.vendor_open);
        rig.hold(row.hold.source, row.hold.stack, row.hold.index, row.hold.slot);
        const std::optional<Entity> target = targets.at(row.target);
        // A press needs a tile, so "nothing" may be used only in rows with Mode::Release;
        // dereferencing the empty target here would be undefined behaviour.
        if (row.mode == Mode::Press)
            rig.left_press(*target, row.shift);
        else
            rig.left_release(target, row.shift);
        EXPECT_EQ(rig.take(), row.want);
        // A refused drop clears the hand too. The item never left its container on the client, so
        // nothing has to be put back.
        EXPECT_EQ(rig.held().source, HeldSource::None) << "the hold is cleared in every case";
        EXPECT_FALSE(rig.held().stack);
    }
}

TEST(DragDrop, a_press_on_a_filled_tile_picks_the_stack_up_without_a_message) {
    Goods rig;
    struct Row {
        const char* what;
        Entity tile;
        HeldSource source;
        std::optional<game::ItemStack> stack;
        uint64_t index;
    };
    // The house chest flag is not set in this test, yet its stack can be picked up; the flag is
    // checked when the item is dropped. The unknown hat is held with its source and slot but no
    // stack, while empty tiles leave the source at None.
    const Row rows[] = {
        {"inventory stack", rig.inv[0], HeldSource::Inventory, stack_of("Bread", 5), 0},
        {"worn item, one of it", rig.equip[EquipSlot::MainHand], HeldSource::Equipment,
         stack_of("Sword_04", 1), 0},
        {"worn item the table does not know: held without a stack", rig.equip[EquipSlot::Head],
         HeldSource::Equipment, std::nullopt, 0},
        {"trade-chest stack", rig.chest[0], HeldSource::Chest, stack_of("Bread", 4), 0},
        {"house-chest stack, window flag or not", rig.house[1], HeldSource::HouseChest, stack_of("Log_01", 4),
         1},
        {"empty inventory slot", rig.inv[1], HeldSource::None, std::nullopt, 0},
        {"slot past the inventory", rig.inv[14], HeldSource::None, std::nullopt, 0},
        {"empty equipment slot", rig.equip[EquipSlot::Feet], HeldSource::None, std::nullopt, 0},
        {"empty chest slot", rig.chest[1], HeldSource::None, std::nullopt, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // With an item still in the hand, the press would be a drop on this tile and not a
        // pick-up.
        rig.held() = HeldItem{};
        rig.left_press(row.tile);
        EXPECT_TRUE(rig.take().empty());
        EXPECT_EQ(rig.held().source, row.source);
        EXPECT_EQ(rig.held().stack, row.stack);
        // Which field identifies the hold depends on its source: the slot for worn gear, the index
        // for the containers. The index of a worn item is therefore not compared.
        if (row.source == HeldSource::Equipment) {
            EXPECT_EQ(rig.held().equip_slot, rig.world().get<EquipSlotButton>(row.tile)->slot);
        } else if (row.source != HeldSource::None) {
            EXPECT_EQ(rig.held().index, row.index);
        }
    }
}

// The press picks the item up and the release drops it on the tile it came from, with no special
// case for "same tile". The pickaxe gives a move from 2 to 2 with its count of 1, and the sword a
// move from MainHand to MainHand. The trade chest sends nothing, since a chest item dropped on its
// own chest has no request.
TEST(DragDrop, a_plain_click_asks_to_move_a_stack_onto_its_own_slot) {
    Goods rig;
    rig.left_press(rig.inv[2]);
    rig.left_release(rig.inv[2]);
    rig.left_press(rig.equip[EquipSlot::MainHand]);
    rig.left_release(rig.equip[EquipSlot::MainHand]);
    rig.left_press(rig.chest[0]);
    rig.left_release(rig.chest[0]);
    EXPECT_EQ(rig.take(), messages(ClientMessage::InventoryMove{2, 2, 1},
                                   ClientMessage::MoveEquipment{"MainHand", "MainHand"}));
    EXPECT_EQ(rig.held().source, HeldSource::None);
}

TEST(DragDrop, press_only_actions_buy_loot_and_move_coins_while_the_hand_is_empty) {
    Goods rig;
    rig.open_containers(/*house_chest=*/true, /*vendor=*/true);
    // Shift is held throughout and must change nothing: the offer still buys 1. None of these
    // presses may fill the hand either, or the ones after it would be blocked. The requests are
    // expected in the order of the presses.
    for (Entity e : {rig.offer, rig.buyback, rig.corpse[1], rig.chest_put_all, rig.chest_take_1c,
                     rig.house_put_1g, rig.house_take_all})
        rig.left_press(e, /*with_shift=*/true);
    // The ALL_COINS buttons send the largest 64-bit value instead of a counted balance, so the
    // client need not know how many coins there are.
    const int64_t all = std::numeric_limits<int64_t>::max();
    EXPECT_EQ(rig.take(),
              messages(ClientMessage::BuyItem{"smith", "Bread", 1}, ClientMessage::VendorBuyback{"smith", 0},
                       ClientMessage::LootCorpseItem{7, 1}, ClientMessage::ChestDepositCoins{all},
                       ClientMessage::ChestWithdrawCoins{1},
                       ClientMessage::HouseChestDepositCoins{HOUSE.first, HOUSE.second, 10'000},
                       ClientMessage::HouseChestWithdrawCoins{HOUSE.first, HOUSE.second, all}));

    // While something is held only the corpse acts, and the hold stays.
    rig.hold(HeldSource::Inventory, stack_of("Bread", 5), 0);
    // Here a press on the buy-back tile does nothing and keeps the hold, although releasing an
    // inventory item on the same tile sells it.
    for (Entity e : {rig.offer, rig.buyback, rig.corpse[0], rig.chest_put_all, rig.house_take_all})
        rig.left_press(e);
    EXPECT_EQ(rig.take(), messages(ClientMessage::LootCorpseItem{7, 0}));
    EXPECT_EQ(rig.held().source, HeldSource::Inventory);

    // Without their window's counterpart: no vendor, no house chest, no corpse.
    rig.held() = HeldItem{};
    // The hand was emptied first, so that the silence below is due to the closed windows and not
    // to a held item.
    rig.open_containers(false, false);
    rig.world().resource_mut<CorpseLootState>().open = false;
    for (Entity e : {rig.offer, rig.buyback, rig.corpse[0], rig.house_put_1g}) rig.left_press(e);
    EXPECT_TRUE(rig.take().empty());
}

}  // namespace
}  // namespace client
