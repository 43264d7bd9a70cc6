#pragma once
// A small in-memory model of one playing character's goods and of the containers around it: inventory,
// equipment and purse, the shared chest, the own house's chest, the corpse beside the town and the smith's
// shop. It answers every item request the client's windows send, with the messages a server would send,
// and changes nothing on a request it cannot carry out. Every index, amount and name comes from the
// client and is checked.

#include <cstdint>
#include <string>
#include <vector>

#include "equipment/equipment_map.h"
#include "inventory/inventory.h"
#include "proto/client_message.h"
#include "proto/records.h"
#include "proto/server_message.h"

namespace test_server {

inline constexpr const char* SMITH = "smith";
inline constexpr uint32_t CORPSE_ID = 7;
// Corpses never move, so the loot of a mob the player kills lies in a corpse of its own.
inline constexpr uint32_t SLAIN_CORPSE_ID = 8;
inline constexpr size_t BUYBACK_LIMIT = 12;

struct Goods {
    game::Inventory inventory;
    game::EquipmentMap equipment;
    int64_t coins = 0;
    game::Inventory chest;  // the shared chest
    int64_t chest_coins = 0;
    game::Inventory house_chest;
    int64_t house_coins = 0;
    uint32_t corpse_id = CORPSE_ID;  // the corpse that holds the loot
    std::vector<game::ItemStack> corpse_items;
    int64_t corpse_coins = 0;
    std::vector<game::BuybackEntry> buyback;
};

// What a character arrives with: food, tools, gear, building materials and a deed in the bag, a sword in
// the hand, a filled shared chest, a house chest and a corpse with loot.
Goods starting_goods();

// The smith's offers: goods and gear for coins, a deed paid in logs and stones, one offer not for sale.
std::vector<game::StockEntry> smith_stock();

game::ServerMessage player_data(const Goods& goods);

// Answers an item request into `out` and gives true; false for messages that are no item requests.
// `account` and `houses` decide which house chest is the character's own.
bool respond_goods(Goods& goods, const std::string& account, const std::vector<game::HouseSnapshot>& houses,
                   const game::ClientMessage& message, std::vector<game::ServerMessage>& out);

}  // namespace test_server
