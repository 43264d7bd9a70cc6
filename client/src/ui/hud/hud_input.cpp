/*
 * Turns round-button presses, world clicks and hot keys into window flags and server requests.
 * Every frame the system copies HudFlags, lets three steps edit the copy in order, and writes it
 * back once at the end. The steps share that copy, so a later one sees what an earlier one opened
 * or closed in the same frame. Targets, the vendor tab and network messages bypass the copy and
 * take effect at once.
 */
#include "ui/hud/hud_input.h"

#include <glm/geometric.hpp>

#include "proto/client_message.h"
#include "ui/hud/houses.h"

namespace client {

using game::ClientMessage;

namespace {

// The limit is inclusive, and without a local position nothing is in reach, so callers need no
// separate check for a missing player.
bool within(const std::optional<LocalPosition>& local, glm::vec2 point, float reach) {
    return local && glm::distance(local->ground, point) <= reach;
}

// Closes the first open thing in the order Escape closes them; false when nothing was open.
bool close_one(HudFlags& hud) {
    // The else-if chain closes one window per call. With a vendor and the inventory open, the
    // first Escape drops the vendor and the second the inventory. The chat and pause flags are not
    // part of the chain.
    if (hud.demolish_open)
        hud.demolish_open = false;
    else if (hud.pw_change_open)
        hud.pw_change_open = false;
    else if (hud.vendor)
        hud.vendor.reset();
    else if (hud.corpse)
        hud.corpse.reset();
    else if (hud.house_chest)
        hud.house_chest.reset();
    else if (hud.chest_open)
        hud.chest_open = false;
    else if (hud.inventory_open)
        hud.inventory_open = false;
    else if (hud.player_open)
        hud.player_open = false;
    else if (hud.admin_open)
        hud.admin_open = false;
    else if (hud.tune_open)
        hud.tune_open = false;
    else
        return false;
    return true;
}

// Holds only references, so it must not outlive the locals it is built from; hud is the system's
// working copy, not the resource.
struct PickContext {
    const std::optional<LocalPosition>& local;
    const Session& session;
    const WorldState& world;
    HudFlags& hud;
    engine::ResMut<VendorUi>& vendor_ui;
    NetClient& net;
};

void interact(const EntityId& picked, glm::vec2 at, PickContext& c) {
    if (const auto* npc = std::get_if<EntityId::Npc>(&picked.value)) {
        // Clicking the vendor already open changes nothing, so the chosen tab survives; another
        // NPC replaces the id and starts on Buy.
        if (!within(c.local, at, VENDOR_REACH) || c.hud.vendor == npc->id) return;
        c.hud.vendor = npc->id;
        c.vendor_ui->tab = VendorTab::Buy;
        c.net.send(ClientMessage::OpenVendor{npc->id});
    } else if (const auto* corpse = std::get_if<EntityId::Corpse>(&picked.value)) {
        // Looting only asks the server; the corpse flag is not set here.
        if (within(c.local, at, CORPSE_REACH)) c.net.send(ClientMessage::LootCorpse{corpse->id});
    } else if (const auto* house = std::get_if<EntityId::House>(&picked.value)) {
        const game::HouseSnapshot* found = house_at(c.world.snapshot, house->tx, house->ty);
        // The null test must stay first, since the later operands read the house.
        if (!found || !is_own_house(*found, c.session.account) || found->kind != game::HouseKind::House ||
            c.hud.house_chest == std::pair(house->tx, house->ty))
            return;
        // Reach is measured from the tile's own coordinates, not from the clicked point: tile (12,
        // 30) gives (12.0, 30.0).
        const glm::vec2 tile(static_cast<float>(house->tx), static_cast<float>(house->ty));
        if (within(c.local, tile, HOUSE_CHEST_REACH))
            c.net.send(ClientMessage::OpenHouseChest{house->tx, house->ty});
    } else if (std::holds_alternative<EntityId::Chest>(picked.value)) {
        // Set rather than toggled, so a second click leaves the window open.
        if (within(c.local, at, TRADE_CHEST_REACH)) c.hud.chest_open = true;
    }
}

}  // namespace

void hud_input_system(engine::Query<const engine::ui::Interaction&, const CircleButton&,
                                    engine::Changed<engine::ui::Interaction>>
                          round_buttons,
                      engine::Res<PickResult> pick, ActorQuery actors, engine::Res<Session> session,
                      engine::Res<WorldState> world, engine::Res<KeyboardCaptured> captured,
                      engine::Res<PlacingDeed> placing,
                      engine::Res<engine::ButtonInput<engine::KeyCode>> keys, engine::ResMut<HudFlags> hud,
                      engine::ResMut<CurrentTarget> target, engine::ResMut<VendorUi> vendor_ui,
                      engine::ResMut<NetClient> net) {
    // Worked on a copy, so the flags count as changed only when something changed.
    HudFlags flags = hud.get();

    // 1. Round buttons, whoever holds the keyboard.
    for (const auto& [state, role] : round_buttons) {
        // The query yields only changed interactions, so a button held down toggles once, not
        // every frame.
        if (state != engine::ui::Interaction::Pressed) continue;
        bool& open = role == CircleButton::Backpack ? flags.inventory_open : flags.player_open;
        open = !open;
    }

    // 2. What this frame's click in the world opens, whoever holds the keyboard.
    if (pick->hit) {
        const std::optional<LocalPosition> local = local_pos(*session, actors);
        PickContext context{local, *session, *world, flags, vendor_ui, *net};
        interact(pick->hit->first, pick->hit->second, context);
    }

    // 3. Hot keys, unless a text input holds the keyboard.
    if (!captured->value) {
        using engine::KeyCode;
        if (keys->just_pressed(KeyCode::KeyI)) flags.inventory_open = !flags.inventory_open;
        if (keys->just_pressed(KeyCode::KeyE)) flags.player_open = !flags.player_open;
        if (keys->just_pressed(KeyCode::Digit1)) net->send(ClientMessage::AttackTarget{});
        // During a deed placement Escape belongs to the placement.
        if (keys->just_pressed(KeyCode::Escape) && !placing->active && !close_one(flags)) {
            // Escape falls through in stages: a window first, then the target, and the pause menu
            // only when neither was there.
            if (target.get().target_type != game::TargetType::None) {
                *target = CurrentTarget{};
                net->send(ClientMessage::SetTarget{game::TargetType::None, "", false});
            } else {
                flags.pause_open = !flags.pause_open;
            }
        }
    }

    if (flags != hud.get()) *hud = std::move(flags);
}

}  // namespace client
