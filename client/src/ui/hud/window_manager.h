#pragma once
// Keeps the six item windows in step with HudFlags every frame: closes container windows whose
// counterpart went away or out of reach, spawns and despawns windows by their flags, and refills a
// window's content only when what it shows may have changed (an empty content node, new player data, a
// revision, the shared chest's signature, the vendor tab, the local character's health).

#include <cstdint>
#include <optional>
#include <utility>

#include "engine/app/app.h"
#include "engine/assets/asset_server.h"
#include "engine/ecs/hierarchy.h"
#include "proto/records.h"
#include "state/client_state.h"
#include "state/session.h"
#include "ui/hud/hud_flags.h"
#include "ui/hud/hud_state.h"
#include "ui/hud/local_pos.h"
#include "ui/hud/vendor_ui.h"
#include "ui/hud/window_frame.h"

namespace client {

// How far the player may stand from an open container (planar distance, at most).
inline constexpr float VENDOR_KEEP_REACH = 10.0f;
inline constexpr float TRADE_CHEST_KEEP_REACH = 6.0f;
inline constexpr float CORPSE_KEEP_REACH = 6.0f;
inline constexpr float HOUSE_CHEST_KEEP_REACH = 10.0f;
// Where the shared chest stands, on the ground plane.
inline constexpr glm::vec2 TRADE_CHEST_POINT{162.5f, 502.5f};

// What ensure_windows remembers from the last frame.
struct WindowMemories {
    std::optional<std::pair<int32_t, int32_t>> vitals;  // the local character's health and maximum
    uint64_t chest_signature = 0;
};

// A 64-bit signature of the shared chest's slots and coins, only for noticing that it changed.
uint64_t chest_signature(const std::optional<game::ChestSnapshot>& chest);

void ensure_windows(engine::Commands& commands, engine::ResMut<HudFlags> hud,
                    engine::ResMut<PlayerData> player, engine::Res<WorldState> world,
                    engine::Res<VendorShop> shop, engine::Res<CorpseLootState> loot,
                    engine::Res<HouseChestState> house_chest, engine::Res<Session> session,
                    engine::ResMut<VendorUi> vendor_ui, engine::ResMut<engine::AssetServer> server,
                    engine::Res<WindowPositions> positions, ActorQuery actors,
                    engine::Query<engine::Entity, const GameWindow&> windows,
                    engine::Query<const engine::Children&> children, engine::Local<WindowMemories> memories);

}  // namespace client
