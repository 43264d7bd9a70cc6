/*
 * Checks how respond_goods changes a player's goods and which replies it appends. The first test
 * is a table: each row applies one request to fresh starting goods, inspects the result and
 * compares the kinds of the replies in order. The second chains a sale and its buyback on the same
 * goods. The third sends bad requests and expects the goods it compares to equal the starting
 * ones. The expected numbers lean on the contents of starting_goods, so changing those means
 * revisiting the rows.
 */
#include "goods.h"

#include <functional>
#include <limits>
#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

namespace test_server {
namespace {

using game::ClientMessage;
using game::ServerMessage;

// The tests act as "ann". The first house says "Ann", so using its chest relies on names matching
// regardless of case. The chapel is ann's too, which leaves its kind as the reason for having no
// chest, and bob's house is there to be refused.
const std::vector<game::HouseSnapshot> HOUSES{
    {150, 490, game::HouseKind::House, game::HouseFacing::South, "Ann", "Ann"},
    {170, 490, game::HouseKind::Chapel, game::HouseFacing::East, "ann", "ann"},
    {180, 490, game::HouseKind::House, game::HouseFacing::East, "bob", "bob"}};

// Gives text such as "Bread x3", or "-" for an empty slot. An index past the slots throws from
// at(), which fails the test.
std::string item_at(const game::Inventory& inv, size_t i) {
    return inv.slots.at(i) ? inv.slots[i]->name + " x" + std::to_string(inv.slots[i]->count) : "-";
}

// The kinds of the replies, by their variant names' first letters, for short expectations.
std::vector<size_t> kinds(const std::vector<ServerMessage>& out) {
    // The index is the position of the held alternative in the variant, so replies are compared by
    // type and order, not by content.
    std::vector<size_t> k;
    for (const ServerMessage& m : out) k.push_back(m.value.index());
    return k;
}

template <class T>
size_t kind() {
    // Builds a message around a default T just to read its index, which yields the same numbers as
    // kinds().
    return ServerMessage{T{}}.value.index();
}

// A null check means that only the replies matter; an empty replies list means that the request
// must go unanswered.
struct Row {
    const char* what;
    ClientMessage request;
    std::function<void(const Goods&)> check;
    std::vector<size_t> replies;
};

TEST(Goods, every_item_request_changes_the_goods_as_a_server_would_and_answers) {
    const size_t data = kind<ServerMessage::PlayerData>();
    const size_t stock = kind<ServerMessage::VendorStock>();
    const size_t house = kind<ServerMessage::HouseChest>();
    const size_t loot = kind<ServerMessage::CorpseLoot>();
    const size_t refused = kind<ServerMessage::BuyItemFail>();
    // Taken from fresh goods, so the rows state coin changes as differences and survive another
    // starting sum.
    const int64_t purse = starting_goods().coins;
    const Row rows[] = {
        {"move a whole stack onto an empty slot",
         ClientMessage::InventoryMove{0, 1, 3},
         [](const Goods& g) { EXPECT_EQ(item_at(g.inventory, 1), "Bread x3"); },
         {data}},
        {"split one off",
         ClientMessage::InventoryMove{6, 14, 1},
         [](const Goods& g) { EXPECT_EQ(item_at(g.inventory, 6), "Log_01 x11"); },
         {data}},
        {"eat bread",
         ClientMessage::UseItem{0},
         [](const Goods& g) { EXPECT_EQ(item_at(g.inventory, 0), "Bread x2"); },
         {data}},
        {"gold coins turn into copper",
         ClientMessage::UseItem{10},
         [&](const Goods& g) {
             EXPECT_EQ(item_at(g.inventory, 10), "-");
             EXPECT_EQ(g.coins, purse + 2);
         },
         {data}},
        {"equip into a free slot",
         ClientMessage::EquipItem{5, ""},
         [](const Goods& g) {
             // The request names no slot, so Head has to be worked out from the item itself.
             EXPECT_EQ(g.equipment.at("Head"), "Plate_Head_04");
             EXPECT_EQ(item_at(g.inventory, 5), "-");
         },
         {data}},
        {"a staff takes both hands: sword and nothing else come back",
         ClientMessage::EquipItem{3, "MainHand"},
         [](const Goods& g) {
             // The staff replaces the worn sword, which must turn up in the inventory exactly
             // once, neither lost nor doubled.
             EXPECT_EQ(g.equipment.at("MainHand"), "Staff_04");
             EXPECT_EQ(g.inventory.count_item("Sword_04"), 1);
         },
         {data}},
        {"a shield into the off hand",
         ClientMessage::EquipItem{4, "OffHand"},
         [](const Goods& g) { EXPECT_EQ(g.equipment.at("OffHand"), "Shield_04"); },
         {data}},
        {"a helmet does not go on the feet",
         ClientMessage::EquipItem{5, "Feet"},
         [](const Goods& g) { EXPECT_FALSE(g.equipment.contains("Feet")); },
         {data}},
        {"take the cloak off",
         ClientMessage::UnequipItem{"Back"},
         [](const Goods& g) {
             // The cloak lands in slot 1, which is empty in the starting goods.
             EXPECT_FALSE(g.equipment.contains("Back"));
             EXPECT_EQ(item_at(g.inventory, 1), "Cloak_04 x1");
         },
         {data}},
        {"deposit a stack in the shared chest",
         ClientMessage::ChestDeposit{6, 0},
         [](const Goods& g) {
             // An amount of 0 stands for the whole stack, here 12 logs.
             EXPECT_EQ(item_at(g.inventory, 6), "-");
             EXPECT_EQ(g.chest.count_item("Log_01"), 12);
         },
         {data}},
        {"withdraw one",
         ClientMessage::ChestWithdraw{0, 1},
         [](const Goods& g) {
             // The chest's bread goes from 5 to 4 and joins the 3 already carried, making 4 in
             // slot 0 instead of a new stack.
             EXPECT_EQ(item_at(g.chest, 0), "Bread x4");
             EXPECT_EQ(item_at(g.inventory, 0), "Bread x4");
         },
         {data}},
        {"all coins into the chest",
         ClientMessage::ChestDepositCoins{std::numeric_limits<int64_t>::max()},
         [&](const Goods& g) {
             // The amount asked for is far above the purse, so it has to be cut down to what is
             // there.
             EXPECT_EQ(g.coins, 0);
             EXPECT_EQ(g.chest_coins, 500 + purse);
         },
         {data}},
        {"buy a sword",
         ClientMessage::BuyItem{SMITH, "Sword_04", 1},
         [&](const Goods& g) {
             EXPECT_EQ(g.coins, purse - 500);
             EXPECT_EQ(item_at(g.inventory, 1), "Sword_04 x1");
         },
         {data}},
        {"a deed is paid in logs and stones",
         ClientMessage::BuyItem{SMITH, "House_Deed", 1},
         [&](const Goods& g) {
             // The coins stay as they were. Of 12 logs 10 are spent, and the bought deed joins the
             // one already carried.
             EXPECT_EQ(g.coins, purse);
             EXPECT_EQ(g.inventory.count_item("House_Deed"), 2);
             EXPECT_EQ(g.inventory.count_item("Log_01"), 2);
             EXPECT_EQ(g.inventory.count_item("Stone_01"), 1);
         },
         {data}},
        {"what is not for sale", ClientMessage::BuyItem{SMITH, "Plate_Chest_04", 1}, nullptr, {refused}},
        {"sell the pickaxe",
         ClientMessage::SellItem{SMITH, 2},
         [&](const Goods& g) {
             EXPECT_EQ(item_at(g.inventory, 2), "-");
             // ASSERT leaves only this lambda, which avoids reading buyback[0] from an empty list;
             // the row's replies are still compared.
             ASSERT_EQ(g.buyback.size(), 1u);
             EXPECT_EQ(g.buyback[0].item_name, "Pickaxe_01");
             EXPECT_GT(g.coins, purse);
         },
         {data, stock}},
        {"loot the corpse's boots",
         ClientMessage::LootCorpseItem{CORPSE_ID, 1},
         [](const Goods& g) {
             EXPECT_EQ(g.corpse_items.size(), 1u);
             EXPECT_EQ(g.inventory.count_item("Leather_Feet_04"), 1);
         },
         {loot, data}},
        {"store in the own house chest",
         ClientMessage::HouseChestDeposit{150, 490, 7, 2},
         [](const Goods& g) { EXPECT_EQ(g.house_chest.count_item("Stone_01"), 2); },
         {house, data}},
        {"take coins from it",
         ClientMessage::HouseChestWithdrawCoins{150, 490, 100},
         [&](const Goods& g) {
             // The house chest starts with 250 coins, so taking 100 leaves 150.
             EXPECT_EQ(g.house_coins, 150);
             EXPECT_EQ(g.coins, purse + 100);
         },
         {house, data}},
        {"a chapel has no chest",
         ClientMessage::HouseChestWithdrawCoins{170, 490, 100},
         [](const Goods& g) { EXPECT_EQ(g.house_coins, 250); },
         {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Fresh goods for each row keep the rows independent of their order.
        Goods goods = starting_goods();
        std::vector<ServerMessage> out;
        // The result must be true even for a refused or unanswered request, such as the chapel
        // row. A failure here ends the whole test, not just the row.
        ASSERT_TRUE(respond_goods(goods, "ann", HOUSES, row.request, out));
        if (row.check) row.check(goods);
        EXPECT_EQ(kinds(out), row.replies);
    }
}

TEST(Goods, a_sale_can_be_bought_back) {
    Goods goods = starting_goods();
    std::vector<ServerMessage> out;
    respond_goods(goods, "ann", HOUSES, ClientMessage::SellItem{SMITH, 6}, out);
    ASSERT_EQ(goods.buyback.size(), 1u);
    EXPECT_EQ(goods.buyback[0].amount, 12);
    EXPECT_GT(goods.coins, starting_goods().coins) << "a quarter of the price was paid";
    respond_goods(goods, "ann", HOUSES, ClientMessage::VendorBuyback{SMITH, 0}, out);
    EXPECT_TRUE(goods.buyback.empty());
    EXPECT_EQ(goods.inventory.count_item("Log_01"), 12);
    // Buying back costs exactly what the sale paid, so repeating the two gains nothing.
    EXPECT_EQ(goods.coins, starting_goods().coins) << "bought back for what it fetched";
}

// Indexes, amounts, names and tiles from a hostile client change nothing and crash nothing.
TEST(Goods, bad_requests_change_nothing) {
    // The largest index also catches a bounds check written as index + 1, which would wrap around
    // to 0.
    constexpr uint64_t FAR = std::numeric_limits<uint64_t>::max();
    // At 500 coins a sword, this many cost 1,073,741,823,500, which does not fit in 32 bits.
    constexpr int32_t MOST = std::numeric_limits<int32_t>::max();
    // Besides extremes, the list holds plausible mistakes: using the empty slot 1, equipping
    // bread, or storing in bob's house. The lowest int64_t is included because it cannot be
    // negated without overflow.
    const ClientMessage requests[] = {
        ClientMessage::InventoryMove{FAR, 0, 1},
        ClientMessage::InventoryMove{0, FAR, 1},
        ClientMessage::InventoryMove{0, 1, -5},
        ClientMessage::UseItem{FAR},
        ClientMessage::UseItem{1},
        ClientMessage::EquipItem{FAR, ""},
        ClientMessage::EquipItem{0, ""},
        ClientMessage::EquipItem{5, "Nowhere"},
        ClientMessage::UnequipItem{"Feet"},
        ClientMessage::UnequipItem{""},
        ClientMessage::MoveEquipment{"MainHand", "Head"},
        ClientMessage::MoveEquipment{"Nowhere", "Head"},
        ClientMessage::ChestDeposit{FAR, 0},
        ClientMessage::ChestDeposit{0, -1},
        ClientMessage::ChestWithdraw{FAR, 0},
        ClientMessage::ChestDepositCoins{-100},
        ClientMessage::ChestWithdrawCoins{std::numeric_limits<int64_t>::min()},
        ClientMessage::BuyItem{SMITH, "Sword_04", -1},
        ClientMessage::BuyItem{SMITH, "Sword_04", MOST},
        ClientMessage::BuyItem{SMITH, "No_Such_Item", 1},
        ClientMessage::BuyItem{"nobody", "Bread", 1},
        ClientMessage::SellItem{SMITH, FAR},
        ClientMessage::VendorBuyback{SMITH, FAR},
        ClientMessage::LootCorpseItem{CORPSE_ID, FAR},
        ClientMessage::LootCorpseItem{999, 0},
        ClientMessage::HouseChestDeposit{180, 490, 0, 0},
        ClientMessage::HouseChestWithdraw{150, 490, FAR, 0},
        ClientMessage::HouseChestDepositCoins{150, 490, -7},
    };
    for (const ClientMessage& request : requests) {
        // The trace shows only the variant index, so requests of the same type share a number.
        SCOPED_TRACE(request.value.index());
        Goods goods = starting_goods();
        std::vector<ServerMessage> out;
        // Neither the result nor the replies are checked, so a refusal message passes as well as
        // silence.
        respond_goods(goods, "ann", HOUSES, request, out);
        const Goods start = starting_goods();
        // Both ends of a transfer are compared, so a half-done one, such as coins taken without
        // goods given, shows up.
        EXPECT_EQ(goods.inventory, start.inventory);
        EXPECT_EQ(goods.equipment, start.equipment);
        EXPECT_EQ(goods.coins, start.coins);
        EXPECT_EQ(goods.chest, start.chest);
        EXPECT_EQ(goods.chest_coins, start.chest_coins);
        EXPECT_EQ(goods.house_chest, start.house_chest);
        EXPECT_EQ(goods.house_coins, start.house_coins);
        EXPECT_EQ(goods.corpse_items, start.corpse_items);
    }
}

}  // namespace
}  // namespace test_server
