/*
 * Checks how an inventory adds, removes, counts, moves and finds room for item stacks. A test
 * builds its slots with Inventory::new_ or with_slots, calls a method, and usually compares the
 * whole layout, which contents flattens into name and count pairs. Ordinary stacks come from the
 * item table through stack; the extreme counts near the end are built by hand. Table-driven tests
 * build a new inventory for each row, so a change made by one row cannot reach the next.
 */
#include "inventory/inventory.h"

#include <limits>
#include <optional>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

namespace game {
namespace {

// std::get throws std::bad_variant_access if new_ answered with an InventoryError, so this helper
// takes names from the item table and no others.
ItemStack stack(const char* name, int32_t count) {
    return std::get<ItemStack>(ItemStack::new_(name, count));
}

// Slot contents as (name, count) pairs; empty slots as ("", 0).
std::vector<std::pair<std::string, int32_t>> contents(const Inventory& inventory) {
    std::vector<std::pair<std::string, int32_t>> out;
    for (const auto& slot : inventory.slots) out.emplace_back(slot ? slot->name : "", slot ? slot->count : 0);
    return out;
}

// Setting the slots directly gives layouts that adding would not produce, such as a gap in front
// of two partial stacks. The size field stays 0 however many slots are given, so results here rest
// on slots alone.
Inventory with_slots(std::vector<std::optional<ItemStack>> slots) {
    Inventory inventory = Inventory::new_(0, 0);
    inventory.slots = std::move(slots);
    return inventory;
}

// Counts are taken as given: 50 Bread stays 50 though its largest stack is 20, and 0 Log_01 stays
// a stack of 0. Splitting into stacks of legal size is left to add_item.
TEST(ItemStack, NewCopiesTableFieldsAndKeepsTheCount) {
    EXPECT_EQ(ItemStack::new_("Bread", 50),
              (std::variant<ItemStack, InventoryError>(ItemStack{"Bread", 50, 20, "Food"})));
    EXPECT_EQ(stack("Sword_04", 1), (ItemStack{"Sword_04", 1, 1, "Equipment"}));
    EXPECT_EQ(stack("Log_01", 0), (ItemStack{"Log_01", 0, 99, "Material"}));
    EXPECT_EQ(ItemStack::new_("Copper Coin", 1), (std::variant<ItemStack, InventoryError>(InventoryError{
                                                     InventoryError::UnknownItem{"Copper Coin"}})));
}

TEST(Inventory, NewHasEmptySlotsAndKeepsSize) {
    const Inventory inventory = Inventory::new_(4, 30);
    EXPECT_EQ(inventory.slots.size(), 4u);
    for (const auto& slot : inventory.slots) EXPECT_FALSE(slot.has_value());
    EXPECT_EQ(inventory.size, 30u);
}

TEST(Inventory, AddTopsUpThenFillsThenReportsWhatDidNotFit) {
    Inventory inventory = Inventory::new_(3, 3);
    EXPECT_EQ(inventory.add_item("Bread", 25), std::nullopt);
    EXPECT_EQ(contents(inventory), (decltype(contents(inventory)){{"Bread", 20}, {"Bread", 5}, {"", 0}}));

    // The second slot has room for 15, which leaves 15 of the 30 for the last empty slot.
    EXPECT_EQ(inventory.add_item("Bread", 30), std::nullopt);
    EXPECT_EQ(contents(inventory),
              (decltype(contents(inventory)){{"Bread", 20}, {"Bread", 20}, {"Bread", 15}}));

    // Here 5 fit and the error reports the other 5. The part that fit stays, so NoSpace does not
    // mean that nothing changed.
    EXPECT_EQ(inventory.add_item("Bread", 10), (InventoryError{InventoryError::NoSpace{"Bread", 5}}));
    EXPECT_EQ(contents(inventory),
              (decltype(contents(inventory)){{"Bread", 20}, {"Bread", 20}, {"Bread", 20}}));
}

TEST(Inventory, AddTopsUpEarlierStacksBeforeUsingEmptySlots) {
    Inventory inventory =
        with_slots({std::nullopt, stack("Log_01", 90), stack("Bread", 3), stack("Log_01", 98)});
    // Slot 1 takes 9 and slot 3 takes 1 to reach 99, and the 2 left over go to slot 0. Filling in
    // one pass from the front would put all 12 into slot 0 instead.
    EXPECT_EQ(inventory.add_item("Log_01", 12), std::nullopt);
    EXPECT_EQ(contents(inventory),
              (decltype(contents(inventory)){{"Log_01", 2}, {"Log_01", 99}, {"Bread", 3}, {"Log_01", 99}}));
    EXPECT_EQ(inventory.slots[0]->max_stack, 99);
    EXPECT_EQ(inventory.slots[0]->item_type, "Material");
}

TEST(Inventory, AddOfNothingOrOfUnknownItemsChangesNothing) {
    Inventory inventory = Inventory::new_(2, 2);
    // Amounts of zero or less succeed whatever the name, which is why "Nope" with 0 is no error
    // while "Copper Coin" with 3 is.
    EXPECT_EQ(inventory.add_item("Bread", 0), std::nullopt);
    EXPECT_EQ(inventory.add_item("Bread", -4), std::nullopt);
    EXPECT_EQ(inventory.add_item("Nope", 0), std::nullopt);
    EXPECT_EQ(inventory.add_item("Copper Coin", 3),
              (InventoryError{InventoryError::UnknownItem{"Copper Coin"}}));
    EXPECT_EQ(inventory, Inventory::new_(2, 2));
    Inventory none = Inventory::new_(0, 0);
    EXPECT_EQ(none.add_item("Bread", 1), (InventoryError{InventoryError::NoSpace{"Bread", 1}}));
}

TEST(Inventory, RemoveItemWalksStacksInOrder) {
    Inventory inventory =
        with_slots({stack("Log_01", 8), stack("Bread", 4), stack("Log_01", 12), std::nullopt});
    // Slot 0 gives its 8 and is emptied, then slot 2 gives the missing 2 and keeps 10. A used-up
    // stack leaves an empty slot, not a stack of count 0.
    EXPECT_TRUE(inventory.remove_item("Log_01", 10));
    EXPECT_EQ(contents(inventory),
              (decltype(contents(inventory)){{"", 0}, {"Bread", 4}, {"Log_01", 10}, {"", 0}}));
    EXPECT_TRUE(inventory.remove_item("Log_01", 10));
    EXPECT_EQ(inventory.count_item("Log_01"), 0);
    EXPECT_TRUE(inventory.remove_item("Bread", 0));
    EXPECT_TRUE(inventory.remove_item("Bread", -1));
    EXPECT_EQ(inventory.count_item("Bread"), 4);
}

TEST(Inventory, RemoveItemShortOfTheAmountEmptiesWhatItFoundAndFails) {
    Inventory inventory = with_slots({stack("Log_01", 12), stack("Log_01", 8), stack("Bread", 1)});
    // The stacks hold 20 of the 30, so the answer is false, yet both are gone: nothing is put back
    // on failure. A caller that needs all or nothing has to compare count_item with the amount
    // first.
    EXPECT_FALSE(inventory.remove_item("Log_01", 30));
    EXPECT_EQ(contents(inventory), (decltype(contents(inventory)){{"", 0}, {"", 0}, {"Bread", 1}}));
}

// The result is the number really taken, so asking for 50 from a stack of 20 gives 20. Amounts of
// zero or less, the empty slot 1 and the index 7 past the end give 0 and change nothing.
TEST(Inventory, RemoveFromSlot) {
    struct Row {
        std::size_t index;
        int32_t amount;
        int32_t removed;
        int32_t left;  // 0: slot emptied
    };
    const std::vector<Row> rows = {
        {0, 5, 5, 15},  {0, 20, 20, 0}, {0, 50, 20, 0}, {0, 0, 0, 20},
        {0, -3, 0, 20}, {1, 5, 0, 20},  {7, 5, 0, 20},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.index << " " << row.amount);
        Inventory inventory = with_slots({stack("Bread", 20), std::nullopt});
        EXPECT_EQ(inventory.remove_from_slot(row.index, row.amount), row.removed);
        EXPECT_EQ(inventory.slots[0].has_value(), row.left > 0);
        EXPECT_EQ(inventory.count_item("Bread"), row.left);
    }
}

// An amount above what the source holds counts as the whole stack. An empty target takes the
// amount, a target with the same item takes what it has room for, and a different item swaps
// places if the whole source stack moves.
TEST(Inventory, MoveBetweenSlots) {
    struct Row {
        const char* what;
        std::vector<std::optional<ItemStack>> before;
        std::size_t from, to;
        int32_t amount;
        std::vector<std::pair<std::string, int32_t>> after;
    };
    // In "merge up to the room" the target has 20 - 15 = 5 free, so 5 of the 10 move. A partial
    // move onto another item is refused, because the source slot stays occupied and the displaced
    // stack would have nowhere to go.
    const std::vector<Row> rows = {
        {"split onto empty", {stack("Bread", 20), std::nullopt}, 0, 1, 5, {{"Bread", 15}, {"Bread", 5}}},
        {"whole onto empty", {stack("Bread", 20), std::nullopt}, 0, 1, 20, {{"", 0}, {"Bread", 20}}},
        {"more than held onto empty", {stack("Bread", 7), std::nullopt}, 0, 1, 99, {{"", 0}, {"Bread", 7}}},
        {"onto a full stack",
         {stack("Bread", 20), stack("Bread", 20)},
         0,
         1,
         5,
         {{"Bread", 20}, {"Bread", 20}}},
        {"merge up to the room",
         {stack("Bread", 10), stack("Bread", 15)},
         0,
         1,
         10,
         {{"Bread", 5}, {"Bread", 20}}},
        {"merge all", {stack("Bread", 3), stack("Bread", 15)}, 0, 1, 3, {{"", 0}, {"Bread", 18}}},
        {"partial onto another item",
         {stack("Bread", 20), stack("Log_01", 4)},
         0,
         1,
         5,
         {{"Bread", 20}, {"Log_01", 4}}},
        {"whole swaps with another item",
         {stack("Bread", 20), stack("Log_01", 4)},
         0,
         1,
         20,
         {{"Log_01", 4}, {"Bread", 20}}},
        {"more than whole swaps",
         {stack("Bread", 20), stack("Log_01", 4)},
         0,
         1,
         25,
         {{"Log_01", 4}, {"Bread", 20}}},
        {"same slot", {stack("Bread", 20), std::nullopt}, 0, 0, 5, {{"Bread", 20}, {"", 0}}},
        {"from empty", {std::nullopt, stack("Bread", 2)}, 0, 1, 5, {{"", 0}, {"Bread", 2}}},
        {"index beyond", {stack("Bread", 20), std::nullopt}, 0, 2, 5, {{"Bread", 20}, {"", 0}}},
        {"zero amount", {stack("Bread", 20), std::nullopt}, 0, 1, 0, {{"Bread", 20}, {"", 0}}},
        {"negative amount", {stack("Bread", 20), std::nullopt}, 0, 1, -5, {{"Bread", 20}, {"", 0}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Inventory inventory = with_slots(row.before);
        inventory.move_between_slots(row.from, row.to, row.amount);
        EXPECT_EQ(contents(inventory), row.after);
    }
}

TEST(Inventory, SplitKeepsTheSourceStackFields) {
    ItemStack odd{"Bread", 9, 7, "Food"};  // a stack whose largest size differs from the table's
    Inventory inventory = with_slots({odd, std::nullopt});
    // The new stack's limit of 7 can come from the source alone, since the table gives 20 for
    // Bread.
    inventory.move_between_slots(0, 1, 4);
    EXPECT_EQ(inventory.slots[1], (ItemStack{"Bread", 4, 7, "Food"}));
}

TEST(Inventory, CountItemSumsMatchingStacks) {
    const Inventory inventory =
        with_slots({stack("Bread", 20), std::nullopt, stack("Cheese", 3), stack("Bread", 2)});
    EXPECT_EQ(inventory.count_item("Bread"), 22);
    EXPECT_EQ(inventory.count_item("Cheese"), 3);
    EXPECT_EQ(inventory.count_item("bread"), 0);
}

TEST(Inventory, HasSpaceFor) {
    struct Row {
        const char* what;
        std::vector<std::optional<ItemStack>> slots;
        const char* name;
        int32_t amount;
        bool expected;
    };
    // Room is the free part of matching stacks plus a full stack for each empty slot: 5 beside the
    // 15 and 20 in the empty slot take 25. Zero fits as soon as there is a slot, even one filled
    // with another item.
    const std::vector<Row> rows = {
        {"zero with a slot", {stack("Log_01", 99)}, "Bread", 0, true},
        {"zero without slots", {}, "Bread", 0, false},
        {"unknown item", {std::nullopt}, "Copper Coin", 1, false},
        {"one empty slot takes a full stack", {std::nullopt}, "Bread", 20, true},
        {"one empty slot is not two stacks", {std::nullopt}, "Bread", 21, false},
        {"top-up plus empty slot", {stack("Bread", 15), std::nullopt}, "Bread", 25, true},
        {"top-up only", {stack("Bread", 15), stack("Cheese", 1)}, "Bread", 6, false},
        {"other stacks take nothing", {stack("Cheese", 1), stack("Cheese", 1)}, "Bread", 1, false},
    };
    for (const Row& row : rows) {
        Inventory inventory = with_slots(row.slots);
        EXPECT_EQ(inventory.has_space_for(row.name, row.amount), row.expected) << row.what;
    }
}

// Counts from the server may be anything an i32 holds; the rules must neither wrap nor stop the program.
TEST(Inventory, ExtremeCountsFromTheWireNeitherWrapNorOverflow) {
    constexpr int32_t MAX = std::numeric_limits<int32_t>::max();
    constexpr int32_t MIN = std::numeric_limits<int32_t>::min();
    const auto bread = [](int32_t count) { return ItemStack{"Bread", count, 20, "Food"}; };

    struct CountCase {
        std::vector<std::optional<ItemStack>> slots;
        int32_t expected;
    };
    // Sums stop at the int32_t limits: MAX + 1 stays MAX and MIN + MIN stays MIN. MAX + MIN is in
    // range and comes out as exactly -1.
    const CountCase counts[] = {
        {{bread(MAX), bread(MAX)}, MAX},
        {{bread(MIN), bread(MIN)}, MIN},
        {{bread(MAX), bread(MIN)}, -1},
        {{bread(MAX), bread(1), std::nullopt}, MAX},
    };
    for (const CountCase& c : counts) EXPECT_EQ(with_slots(c.slots).count_item("Bread"), c.expected);

    // Topping up a stack of the lowest count adds the whole amount to it.
    Inventory low = with_slots({bread(MIN)});
    // The room is 20 - MIN = 2147483668, more than an int32_t can hold, so plain 32-bit
    // subtraction would wrap. All of MAX fits, and MIN + MAX leaves -1.
    EXPECT_EQ(low.add_item("Bread", MAX), std::nullopt);
    EXPECT_EQ(contents(low), (std::vector<std::pair<std::string, int32_t>>{{"Bread", -1}}));
    EXPECT_TRUE(with_slots({bread(MIN)}).has_space_for("Bread", MAX));
    EXPECT_FALSE(with_slots({bread(MAX)}).has_space_for("Bread", MAX));

    // Negative stacks make the amount still to remove grow; the walk ends without wrapping.
    Inventory negative = with_slots({bread(MIN), bread(MIN), bread(5)});
    // Taking MIN from the amount would raise it to 4294967295, past int32_t. Each stack holds less
    // than what is still to remove, so each slot is emptied and the result is false.
    EXPECT_FALSE(negative.remove_item("Bread", MAX));
    EXPECT_EQ(contents(negative), (std::vector<std::pair<std::string, int32_t>>{{"", 0}, {"", 0}, {"", 0}}));

    // Moving onto a same-item stack: room is the source's largest stack minus the target's count.
    struct MoveCase {
        const char* name;
        ItemStack source;
        ItemStack target;
        std::pair<int32_t, int32_t> expected;  // source count (0: emptied), target count
    };
    // The first row has room for all 5. In the second, MIN - 1 would wrap to MAX and look like a
    // huge room, but nothing may move. In the third the room is 1, so a single item crosses.
    const MoveCase moves[] = {
        {"target at the lowest count", {"Bread", 5, MAX, "Food"}, bread(MIN), {0, MIN + 5}},
        {"source's largest stack at the lowest", {"Bread", 5, MIN, "Food"}, bread(1), {5, 1}},
        {"target one short of the highest", {"Bread", MAX, MAX, "Food"}, bread(MAX - 1), {MAX - 1, MAX}},
    };
    for (const MoveCase& m : moves) {
        Inventory inventory = with_slots({m.source, m.target});
        inventory.move_between_slots(0, 1, MAX);
        const auto after = contents(inventory);
        EXPECT_EQ((std::pair{after[0].second, after[1].second}), m.expected) << m.name;
    }
}

}  // namespace
}  // namespace game
