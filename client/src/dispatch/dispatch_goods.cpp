// The player's goods, gathering, building and the containers a reply opens.
#include <chrono>
#include <utility>

#include "dispatch/apply_message.h"

namespace client {

using game::ServerMessage;

// Replaces inventory, equipment, stats and coins as a whole; nothing is merged with the old
// values. The strings of data are moved out of the message, which is not used again.
void apply(ApplyContext& c, ServerMessage::PlayerData& m) {
    PlayerData& player = c.t.player;
    player.inventory = std::move(m.inventory);
    player.equipment = std::move(m.equipment);
    player.stats = std::move(m.stats);
    player.coins = m.coins;
    player.dirty = true;
    c.r.touched.player = true;
}

void apply(ApplyContext& c, ServerMessage::BuyItemFail& m) {
    c.notice(std::move(m.reason));
}

void apply(ApplyContext& c, ServerMessage::GatherStart& m) {
    GatherProgress& gather = c.t.gather;
    // Timed from when the client handles the message, on the steady clock, so a change of the
    // system time cannot disturb the progress.
    gather.started = std::chrono::steady_clock::now();
    gather.tx = m.tx;
    gather.ty = m.ty;
    gather.duration_secs = m.duration_secs;
    c.r.touched.gather = true;
}

void apply(ApplyContext& c, ServerMessage::PlaceHouseFail& m) {
    c.notice(std::move(m.reason));
}

void apply(ApplyContext& c, ServerMessage::DemolishHouseFail& m) {
    c.notice(std::move(m.reason));
}

void apply(ApplyContext& c, ServerMessage::GatherEnd&) {
    // Only the start time is cleared; tile and duration keep their old values until the next
    // GatherStart.
    c.t.gather.started.reset();
    c.r.touched.gather = true;
}

// Replaces stock and buyback together and raises rev. No HUD flag is written here, unlike for a
// corpse or a chest.
void apply(ApplyContext& c, ServerMessage::VendorStock& m) {
    VendorShop& shop = c.t.containers.shop;
    shop.npc_id = std::move(m.npc_id);
    shop.stock = std::move(m.stock);
    shop.buyback = std::move(m.buyback);
    ++shop.rev;
    c.r.touched.shop = true;
}

void apply(ApplyContext& c, ServerMessage::CorpseLoot& m) {
    CorpseLootState& loot = c.t.containers.corpse_loot;
    loot.open = true;
    loot.corpse_id = m.corpse_id;
    loot.items = std::move(m.items);
    loot.coins = m.coins;
    ++loot.rev;
    // The corpse id is held both in the loot state and in the HUD, so both must be written and
    // flagged together.
    c.t.hud.corpse = m.corpse_id;
    c.r.touched.corpse_loot = c.r.touched.hud = true;
}

void apply(ApplyContext& c, ServerMessage::CorpseLootFail& m) {
    c.notice(std::move(m.reason));
}

void apply(ApplyContext& c, ServerMessage::HouseChest& m) {
    HouseChestState& chest = c.t.containers.house_chest;
    chest.open = true;
    chest.tx = m.tx;
    chest.ty = m.ty;
    chest.items = std::move(m.items);
    chest.coins = m.coins;
    ++chest.rev;
    // The HUD identifies the open chest by its tile pair, the same tx and ty as stored in the
    // chest state.
    c.t.hud.house_chest = std::pair{m.tx, m.ty};
    c.r.touched.house_chest = c.r.touched.hud = true;
}

void apply(ApplyContext& c, ServerMessage::HouseChestFail& m) {
    c.notice(std::move(m.reason));
}

}  // namespace client
