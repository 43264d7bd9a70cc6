/*
 * Maps wire types to tuples of references to their members, made by std::tie, and gives four enums
 * their number of variants. GAME_WIRE_FIELDS expands to two wire_fields overloads: the const one
 * yields references to read from, the other references to assign through. The list order is the
 * byte order, so swapping, adding or dropping an entry changes the format. A member left out of
 * its list still compiles but does not travel. A type listed without members yields an empty tuple
 * and leaves m unused, hence the maybe_unused. The tuple refers into m, so m must outlive it.
 */
#pragma once

#include <tuple>

#include "equipment/stats.h"
#include "inventory/inventory.h"
#include "proto/client_message.h"
#include "proto/records.h"
#include "proto/server_message.h"
#include "proto/types.h"

// The wire order of every record and message variant: its fields in declaration order. One list serves both
// the writer and the reader, so the two cannot drift apart.
#define GAME_WIRE_FIELDS(Type, ...)                           \
    inline auto wire_fields([[maybe_unused]] Type& m) {       \
        return std::tie(__VA_ARGS__);                         \
    }                                                         \
    inline auto wire_fields([[maybe_unused]] const Type& m) { \
        return std::tie(__VA_ARGS__);                         \
    }

namespace game {

// --- small types and item records ---
GAME_WIRE_FIELDS(Vec2, m.x, m.y)
GAME_WIRE_FIELDS(ItemStack, m.name, m.count, m.max_stack, m.item_type)
GAME_WIRE_FIELDS(Inventory, m.slots, m.size)
GAME_WIRE_FIELDS(Stats, m.strength, m.vitality, m.armor, m.base_damage, m.dice, m.max_health, m.dps)

// --- world snapshot records ---
GAME_WIRE_FIELDS(CharacterSnapshot, m.key, m.account, m.name, m.class_, m.level, m.xp, m.position,
                 m.direction, m.facing, m.health, m.max_health, m.food_buff_end, m.seated, m.near_campfire,
                 m.equipment)
GAME_WIRE_FIELDS(MobSnapshot, m.id, m.name, m.kind, m.position, m.facing, m.health, m.max_health, m.level)
GAME_WIRE_FIELDS(NpcSnapshot, m.id, m.name, m.level, m.position, m.facing, m.has_shop)
GAME_WIRE_FIELDS(CorpseSnapshot, m.id, m.kind, m.name, m.position, m.killer, m.items, m.coins)
GAME_WIRE_FIELDS(ChestSnapshot, m.position, m.items, m.coins)
GAME_WIRE_FIELDS(HouseSnapshot, m.tx, m.ty, m.kind, m.facing, m.owner, m.placed_by)
GAME_WIRE_FIELDS(DepletedNode, m.tx, m.ty, m.remaining_secs)
GAME_WIRE_FIELDS(ChatEntry, m.sender, m.text, m.time)
GAME_WIRE_FIELDS(WorldSnapshot, m.characters, m.mobs, m.npcs, m.chat_log, m.depleted_nodes, m.houses, m.chest,
                 m.corpses, m.full, m.houses_rev, m.chest_rev)

// --- list records ---
GAME_WIRE_FIELDS(CharacterSummary, m.name, m.class_, m.level, m.equipment)
GAME_WIRE_FIELDS(AdminAccountInfo, m.name, m.is_admin, m.character_count)
GAME_WIRE_FIELDS(StockEntry, m.item_name, m.cost_copper, m.buyable, m.cost_items)
GAME_WIRE_FIELDS(BuybackEntry, m.item_name, m.amount, m.cost_copper)

// --- client messages ---
GAME_WIRE_FIELDS(ClientMessage::Login, m.account, m.password)
GAME_WIRE_FIELDS(ClientMessage::CreateAccount, m.account, m.password)
GAME_WIRE_FIELDS(ClientMessage::ChangePassword, m.old_password, m.new_password)
GAME_WIRE_FIELDS(ClientMessage::AdminListAccounts)
GAME_WIRE_FIELDS(ClientMessage::AdminCreateAccount, m.account, m.password)
GAME_WIRE_FIELDS(ClientMessage::AdminSetAdmin, m.account, m.is_admin)
GAME_WIRE_FIELDS(ClientMessage::ListCharacters)
GAME_WIRE_FIELDS(ClientMessage::CreateCharacter, m.name, m.class_)
GAME_WIRE_FIELDS(ClientMessage::SelectCharacter, m.name)
GAME_WIRE_FIELDS(ClientMessage::DeselectCharacter)
GAME_WIRE_FIELDS(ClientMessage::DeleteCharacter, m.name)
GAME_WIRE_FIELDS(ClientMessage::Move, m.direction)
GAME_WIRE_FIELDS(ClientMessage::Chat, m.text)
GAME_WIRE_FIELDS(ClientMessage::SetTarget, m.target_type, m.target_id, m.attack)
GAME_WIRE_FIELDS(ClientMessage::AttackTarget)
GAME_WIRE_FIELDS(ClientMessage::BuyItem, m.npc_id, m.item_name, m.amount)
GAME_WIRE_FIELDS(ClientMessage::SellItem, m.npc_id, m.index)
GAME_WIRE_FIELDS(ClientMessage::VendorBuyback, m.npc_id, m.index)
GAME_WIRE_FIELDS(ClientMessage::InventoryMove, m.from_index, m.to_index, m.amount)
GAME_WIRE_FIELDS(ClientMessage::UseItem, m.index)
GAME_WIRE_FIELDS(ClientMessage::CheatAddCoins, m.amount)
GAME_WIRE_FIELDS(ClientMessage::EquipItem, m.index, m.slot)
GAME_WIRE_FIELDS(ClientMessage::UnequipItem, m.slot)
GAME_WIRE_FIELDS(ClientMessage::MoveEquipment, m.from_slot, m.to_slot)
GAME_WIRE_FIELDS(ClientMessage::PlaceHouse, m.tx, m.ty, m.kind, m.facing)
GAME_WIRE_FIELDS(ClientMessage::DemolishHouse, m.tx, m.ty)
GAME_WIRE_FIELDS(ClientMessage::ChestDeposit, m.index, m.amount)
GAME_WIRE_FIELDS(ClientMessage::ChestWithdraw, m.index, m.amount)
GAME_WIRE_FIELDS(ClientMessage::ChestDepositCoins, m.amount)
GAME_WIRE_FIELDS(ClientMessage::ChestWithdrawCoins, m.amount)
GAME_WIRE_FIELDS(ClientMessage::OpenVendor, m.npc_id)
GAME_WIRE_FIELDS(ClientMessage::LootCorpse, m.corpse_id)
GAME_WIRE_FIELDS(ClientMessage::LootCorpseItem, m.corpse_id, m.index)
GAME_WIRE_FIELDS(ClientMessage::OpenHouseChest, m.tx, m.ty)
GAME_WIRE_FIELDS(ClientMessage::HouseChestDeposit, m.tx, m.ty, m.index, m.amount)
GAME_WIRE_FIELDS(ClientMessage::HouseChestWithdraw, m.tx, m.ty, m.index, m.amount)
GAME_WIRE_FIELDS(ClientMessage::HouseChestDepositCoins, m.tx, m.ty, m.amount)
GAME_WIRE_FIELDS(ClientMessage::HouseChestWithdrawCoins, m.tx, m.ty, m.amount)
GAME_WIRE_FIELDS(ClientMessage::Logout)

// --- server messages ---
GAME_WIRE_FIELDS(ServerMessage::ConnectOk, m.protocol_version, m.account_creation_open)
GAME_WIRE_FIELDS(ServerMessage::ConnectFail, m.reason)
GAME_WIRE_FIELDS(ServerMessage::LoginOk, m.characters, m.is_admin, m.max_characters)
GAME_WIRE_FIELDS(ServerMessage::LoginFail, m.reason)
GAME_WIRE_FIELDS(ServerMessage::CreateAccountOk, m.characters, m.is_admin, m.max_characters)
GAME_WIRE_FIELDS(ServerMessage::CreateAccountFail, m.reason)
GAME_WIRE_FIELDS(ServerMessage::AdminStatus, m.is_admin)
GAME_WIRE_FIELDS(ServerMessage::PasswordChangeOk)
GAME_WIRE_FIELDS(ServerMessage::PasswordChangeFail, m.reason)
GAME_WIRE_FIELDS(ServerMessage::AdminAccounts, m.accounts)
GAME_WIRE_FIELDS(ServerMessage::AdminActionFail, m.reason)
GAME_WIRE_FIELDS(ServerMessage::CharacterList, m.characters, m.max_characters, m.unlocked_classes)
GAME_WIRE_FIELDS(ServerMessage::CreateCharacterOk)
GAME_WIRE_FIELDS(ServerMessage::CreateCharacterFail, m.reason)
GAME_WIRE_FIELDS(ServerMessage::SelectCharacterOk)
GAME_WIRE_FIELDS(ServerMessage::SelectCharacterFail, m.reason)
GAME_WIRE_FIELDS(ServerMessage::DeleteCharacterOk)
GAME_WIRE_FIELDS(ServerMessage::DeleteCharacterFail, m.reason)
GAME_WIRE_FIELDS(ServerMessage::WorldState, m.data)
GAME_WIRE_FIELDS(ServerMessage::Chat, m.sender, m.text, m.time, m.private_)
GAME_WIRE_FIELDS(ServerMessage::Attack, m.attacker_type, m.attacker_id, m.target_type, m.target_id, m.damage,
                 m.weapon_image, m.attacker_pos, m.target_pos)
GAME_WIRE_FIELDS(ServerMessage::Heal, m.target_type, m.target_id, m.amount, m.target_pos)
GAME_WIRE_FIELDS(ServerMessage::Xp, m.amount, m.target_pos)
GAME_WIRE_FIELDS(ServerMessage::PlayerData, m.inventory, m.equipment, m.stats, m.coins)
GAME_WIRE_FIELDS(ServerMessage::BuyItemFail, m.reason)
GAME_WIRE_FIELDS(ServerMessage::GatherStart, m.tx, m.ty, m.duration_secs)
GAME_WIRE_FIELDS(ServerMessage::PlaceHouseFail, m.reason)
GAME_WIRE_FIELDS(ServerMessage::DemolishHouseFail, m.reason)
GAME_WIRE_FIELDS(ServerMessage::GatherEnd, m.item, m.amount)
GAME_WIRE_FIELDS(ServerMessage::VendorStock, m.npc_id, m.stock, m.buyback)
GAME_WIRE_FIELDS(ServerMessage::CorpseLoot, m.corpse_id, m.items, m.coins)
GAME_WIRE_FIELDS(ServerMessage::CorpseLootFail, m.reason)
GAME_WIRE_FIELDS(ServerMessage::HouseChest, m.tx, m.ty, m.items, m.coins)
GAME_WIRE_FIELDS(ServerMessage::HouseChestFail, m.reason)

// Variant counts of the field-less enums.
constexpr uint32_t wire_variant_count(TargetType) {
    // Only the type of the argument matters: it picks the overload and the value is never looked
    // at, so generic code can pass a value-initialised TargetType{} to get the bound. Being
    // constexpr, the answer also works at compile time.
    return TARGET_TYPE_COUNT;
}
// One enum type does not convert to another, so an enum without an overload of its own finds no
// match here, and a call for it stops the build instead of borrowing the count of a different
// enum.
constexpr uint32_t wire_variant_count(MobKind) {
    // The count is an exclusive bound, the form WireReader::read_variant takes: positions 0 to
    // count - 1 pass. A count of 3 would let 0, 1 and 2 through and make 3 throw.
    return MOB_KIND_COUNT;
}
// HOUSE_KIND_COUNT has to grow with the enum. A reader given the old count rejects the new kind,
// while WireWriter::write_variant checks no range and sends whatever position it is handed.
constexpr uint32_t wire_variant_count(HouseKind) {
    // A bound like this fits an enum only while its values run from 0 without gaps. With values 0,
    // 1 and 5, a count of 3 would refuse 5 and let 2 through, which names no enumerator.
    return HOUSE_KIND_COUNT;
}
// The result is uint32_t to match the parameter of read_variant and the position decoded there, so
// the two are compared without mixing signed and unsigned numbers.
constexpr uint32_t wire_variant_count(HouseFacing) {
    // Two peers built with different counts disagree on which positions are valid, and the one
    // with the smaller count ends the decode with an error on the larger ones. Reordering the
    // enumerators is quieter: the numbers still pass the check but mean another facing.
    return HOUSE_FACING_COUNT;
}

}  // namespace game

#undef GAME_WIRE_FIELDS
