/*
 * Checks what one right click on an item tile does: send a single server message, take one item
 * into the hand, start placing a deed, or nothing. Bag lays out bare tiles over a fixed inventory,
 * and a table then runs one click per row. A row compares three outcomes, the messages sent, the
 * source of the held item and the placing state, so an action that also triggers another one
 * fails. The remaining tests cover tiles that must not react and the choice between several
 * hovered tiles.
 */
#include "ui/hud/right_click.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/item_rig.h"

namespace client {
namespace {

using engine::Entity;
using engine::ui::Interaction;
using game::ClientMessage;
using testing::messages;
using testing::slots_of;
using testing::stack_of;

struct Bag : testing::ItemRig {
    std::vector<Entity> inv;
    Entity head, off_hand, chest_tile, corpse_tile, house_tile;

    // Fifteen tiles stand over an inventory of twelve slots, so index 13 has a tile but no slot
    // behind it, while index 1 has a slot with nothing in it. The table refers to these positions:
    // 3 is a single deed, 7 a stack of two, 8 a key the item table lacks, 9 bread in lower case.
    Bag() {
        for (size_t i = 0; i < 15; ++i) inv.push_back(node(InvSlot{i}));
        head = node(EquipSlotButton{game::EquipSlot::Head});
        off_hand = node(EquipSlotButton{game::EquipSlot::OffHand});
        chest_tile = node(ChestSlot{4});
        corpse_tile = node(CorpseSlot{2});
        house_tile = node(HouseChestSlot{3});
        world().resource_mut<PlayerData>().inventory = slots_of({{"Bread", 5},
                                                                 {"", 0},
                                                                 {"Pickaxe_01", 1},
                                                                 {"House_Deed", 1},
                                                                 {"Stone_01", 3},
                                                                 {"Cheese", 1},
                                                                 {"GoldCoin", 2},
                                                                 {"Chapel_Deed", 2},
                                                                 {"No_Such_Thing", 2},
                                                                 {"bread", 1}},
                                                                12);
        frame();
    }
};

TEST(RightClick, every_path_of_the_inventory_table_and_the_other_tiles) {
    struct Row {
        const char* what;
        // Null selects inv[inventory]; otherwise the index stays at -1 and is not read.
        Entity Bag::*tile;  // or an inventory index below
        int inventory = -1;
        bool shift = false;
        std::vector<ClientMessage> want;
        HeldSource held = HeldSource::None;
        bool placing = false;
    };
    const Row rows[] = {
        {"food is eaten", nullptr, 0, false, messages(ClientMessage::UseItem{0})},
        {"Shift on a stack takes one into the hand", nullptr, 0, true, {}, HeldSource::Inventory},
        {"cheese", nullptr, 5, true, messages(ClientMessage::UseItem{5}), HeldSource::None},
        {"gold coins", nullptr, 6, false, messages(ClientMessage::UseItem{6})},
        {"gear is equipped where the server likes", nullptr, 2, false,
         messages(ClientMessage::EquipItem{2, ""})},
        {"a single deed starts placing, Shift or not", nullptr, 3, true, {}, HeldSource::None, true},
        {"a stack of deeds with Shift is split instead", nullptr, 7, true, {}, HeldSource::Inventory},
        {"a stack of deeds without Shift starts placing", nullptr, 7, false, {}, HeldSource::None, true},
        {"materials do nothing", nullptr, 4, false, {}},
        {"names are exact", nullptr, 9, false, {}},
        {"a key the table does not know does nothing", nullptr, 8, false, {}},
        {"an empty inventory slot does nothing", nullptr, 1, false, {}},
        {"a slot past the inventory does nothing", nullptr, 13, false, {}},
        {"an equipment slot is emptied, whatever it holds", &Bag::head, -1, false,
         messages(ClientMessage::UnequipItem{"Head"})},
        {"the off hand too", &Bag::off_hand, -1, true, messages(ClientMessage::UnequipItem{"OffHand"})},
        {"a chest slot is emptied in full, Shift or not", &Bag::chest_tile, -1, true,
         messages(ClientMessage::ChestWithdraw{4, 0})},
        {"a corpse item is taken", &Bag::corpse_tile, -1, false,
         messages(ClientMessage::LootCorpseItem{7, 2})},
        {"a house-chest slot is emptied in full", &Bag::house_tile, -1, true,
         messages(ClientMessage::HouseChestWithdraw{150, 490, 3, 0})},
    };
    Bag bag;
    HudFlags& flags = bag.world().resource_mut<HudFlags>();
    // The withdrawal message carries these two numbers and the loot message the corpse id 7 below;
    // with neither container open, their tiles do nothing.
    flags.house_chest = std::pair(150, 490);
    CorpseLootState& loot = bag.world().resource_mut<CorpseLootState>();
    loot.open = true;
    loot.corpse_id = 7;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Both states are reset per row, as a hold or a started placement would otherwise carry
        // over into the next comparison.
        bag.held() = HeldItem{};
        bag.world().resource_mut<PlacingDeed>() = PlacingDeed{};
        // The conditional evaluates just the chosen branch, so the -1 of a row with its own tile
        // does not reach at().
        bag.right_click(row.tile ? bag.*row.tile : bag.inv.at(static_cast<size_t>(row.inventory)), row.shift);
        EXPECT_EQ(bag.take(), row.want);
        EXPECT_EQ(bag.held().source, row.held);
        const PlacingDeed& placing = bag.world().resource<PlacingDeed>();
        EXPECT_EQ(placing.active, row.placing);
        if (row.placing) {
            EXPECT_TRUE(placing.just_started) << "the starting right press must not cancel it";
            EXPECT_FALSE(placing.rotated);
        }
    }
    // The split holds one item of the stack; the inventory itself is untouched.
    bag.held() = HeldItem{};
    bag.right_click(bag.inv[0], /*with_shift=*/true);
    EXPECT_EQ(bag.held().stack, stack_of("Bread", 1));
    EXPECT_EQ(bag.held().index, 0u);
    EXPECT_EQ(bag.world().resource<PlayerData>().inventory->slots[0]->count, 5);
    // The bread is still in the hand here: the new split replaces it, and with an unknown key the
    // stack ends up empty while the source is set.
    bag.right_click(bag.inv[8], true);
    EXPECT_EQ(bag.held().source, HeldSource::Inventory) << "an unknown key is held without a stack";
    EXPECT_FALSE(bag.held().stack);
    EXPECT_EQ(bag.world().resource<PlacingDeed>().kind, game::HouseKind::House);
}

TEST(RightClick, closed_containers_pressed_tiles_and_other_buttons_do_nothing) {
    // A fresh Bag has no corpse and no house chest open. The three clicks share one check, so a
    // message from one of them is enough to fail it.
    Bag bag;
    bag.right_click(bag.corpse_tile);                          // no corpse open
    bag.right_click(bag.house_tile);                           // the house chest's window was closed
    bag.right_click(bag.inv[0], false, Interaction::Pressed);  // the left button holds it down
    EXPECT_TRUE(bag.take().empty()) << "bread under a held left button is not eaten";

    // A left press is no right click.
    bag.held() = HeldItem{};
    bag.left_press(bag.head);
    bag.left_release(std::nullopt);
    EXPECT_TRUE(bag.take().empty());
}

TEST(RightClick, the_first_tile_found_acts_alone) {
    Bag bag;
    // Four tiles count as hovered at once, with the one clicked. The empty slot 1 does not end the
    // search, slot 2 holds the pickaxe and answers, and the head and chest tiles stay silent: one
    // EquipItem, no UnequipItem or ChestWithdraw.
    bag.set_state(bag.head, Interaction::Hovered);
    bag.set_state(bag.chest_tile, Interaction::Hovered);
    bag.set_state(bag.inv[1], Interaction::Hovered);  // empty: passed over
    bag.right_click(bag.inv[2]);
    EXPECT_EQ(bag.take(), messages(ClientMessage::EquipItem{2, ""}));
}

}  // namespace
}  // namespace client
