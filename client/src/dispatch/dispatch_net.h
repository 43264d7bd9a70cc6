#pragma once

#include "dispatch/dispatch.h"
#include "engine/app/app.h"

namespace client {

// Update, chained after net_poll_system, in every state: applies this frame's server messages.
void dispatch_net(engine::ResMut<NetClient> net, engine::ResMut<Session> session,
                  engine::ResMut<WorldState> world, engine::ResMut<PlayerData> player,
                  engine::ResMut<ChatLog> chat, engine::ResMut<ChatExtras> extras,
                  engine::MessageWriter<FxEvent> fx, engine::ResMut<GatherProgress> gather,
                  engine::ResMut<DepletedNodes> depleted,
                  engine::ResMut<engine::NextState<AppState>> next_state,
                  engine::Res<engine::State<AppState>> state, engine::ResMut<TextFocus> focus,
                  engine::ResMut<HudFlags> hud, engine::ResMut<AdminAccounts> admin,
                  engine::ResMut<VendorShop> shop, engine::ResMut<HouseChestState> house_chest,
                  engine::ResMut<CorpseLootState> corpse_loot);

}  // namespace client
