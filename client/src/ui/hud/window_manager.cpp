/*
 * Reconciles the item windows on screen with the HUD flags in one pass. ensure_windows first drops
 * the flags of containers that are out of reach, then compares the remaining flags with the
 * GameWindow entities it finds, and finally refills the content nodes whose source data moved on.
 * What was last shown is remembered in two places: WindowMemories holds the vitals and the chest
 * signature, and the built_ fields of VendorUi hold the revisions, the tab and the vendor. The
 * order of the steps matters, because later ones work on the flags and the map of windows left by
 * earlier ones.
 */
#include "ui/hud/window_manager.h"

#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "ui/hud/chest_window.h"
#include "ui/hud/corpse_window.h"
#include "ui/hud/house_chest_window.h"
#include "ui/hud/inventory_window.h"
#include "ui/hud/player_window.h"
#include "ui/hud/siphash.h"
#include "ui/hud/vendor_window.h"

namespace client {

namespace {

// The root is despawned to close a window; the content node is emptied and refilled while the
// window stays.
struct WindowNodes {
    engine::Entity root;
    engine::Entity content;
};

// The item windows in the order they are visited.
constexpr std::array<WindowKind, 6> ITEM_WINDOWS{WindowKind::Inventory, WindowKind::Player,
                                                 WindowKind::Vendor,    WindowKind::TradeChest,
                                                 WindowKind::Corpse,    WindowKind::HouseChest};

// Appends the lowest size bytes of value, least significant first, so 258 with size 4 becomes 02
// 01 00 00. The size must not exceed 8, because shifting a 64-bit value by 64 or more is
// undefined.
void append_le(std::vector<uint8_t>& bytes, uint64_t value, size_t size) {
    for (size_t i = 0; i < size; ++i) bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

glm::vec2 ground(game::Vec2 v) {
    return {v.x, v.y};
}

// Here local must hold a value, which the callers test first. The comparison is strict, so a
// player standing exactly at the reach still counts as near.
bool farther(const std::optional<LocalPosition>& local, glm::vec2 point, float reach) {
    return glm::distance(local->ground, point) > reach;
}

// Step 1: windows whose counterpart went away or out of reach close. Worked on a copy of the flags.
void close_out_of_reach(HudFlags& flags, const std::optional<LocalPosition>& local,
                        const game::WorldSnapshot& snapshot) {
    // A vendor missing from the snapshot or an unknown local position leaves the window open; it
    // takes a known distance beyond the reach to close it.
    if (flags.vendor && local) {
        const auto npc = snapshot.npcs.find(*flags.vendor);
        if (npc != snapshot.npcs.end() && farther(local, ground(npc->second.position), VENDOR_KEEP_REACH))
            flags.vendor.reset();
    }
    // The shared chest has a fixed place, so no snapshot lookup is needed, and an unknown local
    // position closes it. With the chest at (162.5, 502.5), a player at (162.5, 508.5) is exactly
    // 6 away and keeps it open, while one at (162.5, 509.5) is 7 away and loses it.
    if (flags.chest_open && (!local || farther(local, TRADE_CHEST_POINT, TRADE_CHEST_KEEP_REACH)))
        flags.chest_open = false;
    // Unlike a vendor, a corpse that has left the snapshot closes its window at once. An unknown
    // local position alone does not.
    if (flags.corpse) {
        const auto corpse = snapshot.corpses.find(*flags.corpse);
        if (corpse == snapshot.corpses.end() ||
            (local && farther(local, ground(corpse->second.position), CORPSE_KEEP_REACH)))
            flags.corpse.reset();
    }
    // The open house chest is identified by the tile of its house, so it stays open only while a
    // house in the snapshot has both coordinates. The distance is measured to the tile coordinates
    // taken as a ground point, and an unknown local position closes it.
    if (flags.house_chest) {
        const auto [tx, ty] = *flags.house_chest;
        const bool standing =
            std::any_of(snapshot.houses.begin(), snapshot.houses.end(),
                        [&](const game::HouseSnapshot& h) { return h.tx == tx && h.ty == ty; });
        const glm::vec2 tile(static_cast<float>(tx), static_cast<float>(ty));
        if (!standing || !local || farther(local, tile, HOUSE_CHEST_KEEP_REACH)) flags.house_chest.reset();
    }
}

bool wanted(WindowKind kind, const HudFlags& flags) {
    switch (kind) {
        case WindowKind::Inventory:
            return flags.inventory_open;
        case WindowKind::Player:
            return flags.player_open;
        case WindowKind::Vendor:
            return flags.vendor.has_value();
        case WindowKind::TradeChest:
            return flags.chest_open;
        case WindowKind::Corpse:
            return flags.corpse.has_value();
        case WindowKind::HouseChest:
            return flags.house_chest.has_value();
        // ensure_windows asks only about the kinds in ITEM_WINDOWS, so it neither spawns nor
        // despawns these two.
        case WindowKind::Admin:
        case WindowKind::Tune:
            return false;
    }
    return false;
}

// For a vendor or a corpse the matching flag must be set, because it is dereferenced without a
// test; ensure_windows calls this only for a kind that wanted() accepted. When the snapshot lacks
// the vendor or corpse, a generic caption takes the place of its name.
std::string window_title(WindowKind kind, const HudFlags& flags, const game::WorldSnapshot& snapshot) {
    switch (kind) {
        case WindowKind::Inventory:
            return "Inventory";
        case WindowKind::Player:
            return "Player";
        case WindowKind::Vendor: {
            const auto npc = snapshot.npcs.find(*flags.vendor);
            return npc != snapshot.npcs.end() ? npc->second.name : "Vendor";
        }
        case WindowKind::TradeChest:
            return "Trade Chest";
        case WindowKind::Corpse: {
            const auto corpse = snapshot.corpses.find(*flags.corpse);
            return corpse != snapshot.corpses.end() ? corpse->second.name : "Corpse";
        }
        case WindowKind::HouseChest:
            return "House Chest";
        case WindowKind::Admin:
        case WindowKind::Tune:
            break;
    }
    return {};
}

// The width of an item window's frame.
float item_window_width(WindowKind kind) {
    switch (kind) {
        case WindowKind::Inventory:
            return 260;
        case WindowKind::Player:
            return 340;
        default:
            return 300;
    }
}

}  // namespace

// Serialises the chest into bytes and hashes them, so two frames can be compared without keeping a
// copy of the chest. No chest at all hashes an empty byte string, whereas a chest without items
// still contributes its slot markers and coins.
uint64_t chest_signature(const std::optional<game::ChestSnapshot>& chest) {
    std::vector<uint8_t> bytes;
    if (chest) {
        for (const auto& slot : chest->items.slots) {
            // An empty slot leaves one zero byte, so that moving an item to another slot changes
            // the bytes. An empty slot followed by 3 of "Axe" gives 00 41 78 65 FF 03 00 00 00;
            // the other way round it gives 41 78 65 FF 03 00 00 00 00.
            if (!slot) {
                bytes.push_back(0x00);
                continue;
            }
            bytes.insert(bytes.end(), slot->name.begin(), slot->name.end());
            // Marks the end of the name. The byte 0xFF does not occur in UTF-8 text, so a name
            // cannot run into the count behind it.
            bytes.push_back(0xFF);
            append_le(bytes, static_cast<uint32_t>(slot->count), 4);
        }
        append_le(bytes, static_cast<uint64_t>(chest->coins), 8);
    }
    return siphash13(bytes);
}

void ensure_windows(engine::Commands& commands, engine::ResMut<HudFlags> hud,
                    engine::ResMut<PlayerData> player, engine::Res<WorldState> world,
                    engine::Res<VendorShop> shop, engine::Res<CorpseLootState> loot,
                    engine::Res<HouseChestState> house_chest, engine::Res<Session> session,
                    engine::ResMut<VendorUi> vendor_ui, engine::ResMut<engine::AssetServer> server,
                    engine::Res<WindowPositions> positions, ActorQuery actors,
                    engine::Query<engine::Entity, const GameWindow&> windows,
                    engine::Query<const engine::Children&> children, engine::Local<WindowMemories> memories) {
    const game::WorldSnapshot& snapshot = world->snapshot;

    // 1. Reach checks; the flags count as changed only when one closed.
    HudFlags flags = hud.get();
    close_out_of_reach(flags, local_pos(*session, actors), snapshot);
    if (flags != hud.get()) *hud = flags;

    // 2. The windows there are now.
    std::map<WindowKind, WindowNodes> present;
    // The map keeps one entry per kind, so of two windows of the same kind the last one visited is
    // used.
    for (const auto& [root, window] : windows) present[window.kind] = {root, window.content};

    // 3. Despawn the unwanted, spawn the missing; a new window is filled on the next frame.
    for (const WindowKind kind : ITEM_WINDOWS) {
        const bool want = wanted(kind, flags);
        const auto found = present.find(kind);
        if (found != present.end() && !want) {
            commands.entity(found->second.root).despawn();
            // Taken out of the map so that step 6 does not refill a window that is being
            // despawned.
            present.erase(found);
        } else if (found == present.end() && want) {
            const glm::vec2 at = window_position(*positions, kind);
            // The new window is not added to present; once the query finds it, its empty content
            // node triggers the first fill.
            spawn_window(commands, kind, window_title(kind, flags, snapshot), item_window_width(kind), at.x,
                         at.y);
        }
    }

    // 4. The local character's vitals and the chest's signature this frame.
    std::optional<std::pair<int32_t, int32_t>> vitals;
    if (const auto me = snapshot.characters.find(session->char_key()); me != snapshot.characters.end())
        vitals = std::pair{me->second.health, me->second.max_health};
    // A character appearing in or vanishing from the snapshot counts as a change, as does going
    // from 80/100 to 79/100 or to 80/120.
    const bool vitals_changed = memories->vitals ? vitals != memories->vitals : vitals.has_value();
    const uint64_t signature = chest_signature(snapshot.chest);
    const bool chest_changed = signature != memories->chest_signature;
    // Stored before the early return below, so a change seen while no window is open is not
    // reported later. A window opened afterwards is filled anyway, because its content is empty.
    memories->vitals = vitals;
    memories->chest_signature = signature;

    // 5. Nothing open: the dirty flag waits for the first window.
    present.erase(WindowKind::Admin);
    // These two kinds are not refilled here, and one of them open on its own must not lead to the
    // dirty flag being cleared.
    present.erase(WindowKind::Tune);
    if (present.empty()) return;

    // 6. Rebuild what may have changed.
    const bool dirty = player.get().dirty;
    bool rebuilt = false;
    for (const auto& [kind, nodes] : present) {
        const engine::Children* kids = children.get(nodes.content);
        // Dirty player data refills every window in the map, which is what allows step 7 to clear
        // the flag after a single pass.
        bool rebuild = !kids || kids->empty() || dirty;
        switch (kind) {
            case WindowKind::Player:
                rebuild |= vitals_changed;
                break;
            case WindowKind::Vendor:
                // The window stays when the flag moves from one vendor to another, so the vendor
                // it was built for is compared along with the tab and the shop revision.
                rebuild |= vendor_ui.get().built_tab != static_cast<uint8_t>(vendor_ui.get().tab) ||
                           vendor_ui.get().built_shop_rev != shop->rev ||
                           vendor_ui.get().built_npc != flags.vendor;
                break;
            case WindowKind::TradeChest:
                rebuild |= chest_changed;
                break;
            case WindowKind::Corpse:
                rebuild |= vendor_ui.get().built_corpse_rev != loot->rev;
                break;
            case WindowKind::HouseChest:
                rebuild |= vendor_ui.get().built_house_chest_rev != house_chest->rev;
                break;
            default:
                break;
        }
        if (!rebuild) continue;
        rebuilt = true;
        // The build functions add to the content node, so the old nodes have to go first.
        commands.entity(nodes.content).despawn_descendants();
        switch (kind) {
            case WindowKind::Inventory:
                build_inventory_content(commands, nodes.content, player.get(), *server);
                break;
            case WindowKind::Player:
                build_player_content(commands, nodes.content, player.get(), *server,
                                     vitals ? std::optional(vitals->first) : std::nullopt);
                break;
            case WindowKind::Vendor:
                if (flags.vendor)
                    build_vendor_content(commands, nodes.content, *shop, *flags.vendor, vendor_ui.get(),
                                         *server);
                // Records what the content was built from; otherwise the comparison above would
                // keep differing and refill the window every frame.
                vendor_ui->built_tab = static_cast<uint8_t>(vendor_ui.get().tab);
                vendor_ui->built_shop_rev = shop->rev;
                vendor_ui->built_npc = flags.vendor;
                break;
            case WindowKind::TradeChest:
                build_chest_content(commands, nodes.content, *world, *server);
                break;
            case WindowKind::Corpse:
                build_corpse_content(commands, nodes.content, *loot, *server);
                vendor_ui->built_corpse_rev = loot->rev;
                break;
            case WindowKind::HouseChest:
                build_house_chest_content(commands, nodes.content, *house_chest, player.get(), *server);
                vendor_ui->built_house_chest_rev = house_chest->rev;
                break;
            default:
                break;
        }
    }

    // 7. Every open window has seen the new player data. Only the flag changes, so the data does not
    // count as changed for its other readers.
    if (rebuilt && dirty) player.bypass_change_detection().dirty = false;
}

}  // namespace client
