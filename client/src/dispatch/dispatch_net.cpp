/*
 * Connects the engine's resources to dispatch_messages, which knows nothing of the engine's change
 * tracking. The resources are lent out as plain references that bypass change detection, and
 * afterwards each one is flagged only if its Touched field was set. Effects and the next state are
 * gathered during the dispatch and handed to the engine at the end.
 */
#include "dispatch/dispatch_net.h"

namespace client {
namespace {

// Written without the change flag; `touch` sets it where a message really wrote.
template <class T>
T& quiet(engine::ResMut<T>& res) {
    return res.bypass_change_detection();
}
template <class T>
void touch(engine::ResMut<T>& res, bool touched) {
    if (touched) res.set_changed();
}

}  // namespace

void dispatch_net(engine::ResMut<NetClient> net, engine::ResMut<Session> session,
                  engine::ResMut<WorldState> world, engine::ResMut<PlayerData> player,
                  engine::ResMut<ChatLog> chat, engine::ResMut<ChatExtras> extras,
                  engine::MessageWriter<FxEvent> fx, engine::ResMut<GatherProgress> gather,
                  engine::ResMut<DepletedNodes> depleted,
                  engine::ResMut<engine::NextState<AppState>> next_state,
                  engine::Res<engine::State<AppState>> state, engine::ResMut<TextFocus> focus,
                  engine::ResMut<HudFlags> hud, engine::ResMut<AdminAccounts> admin,
                  engine::ResMut<VendorShop> shop, engine::ResMut<HouseChestState> house_chest,
                  engine::ResMut<CorpseLootState> corpse_loot) {
    // With no error and no message the frame ends here, before any resource is written.
    if (!net.get().last_error && net.get().inbox.empty()) return;
    // Readers rebuild on change flags, so only what a message really wrote is flagged.
    std::vector<FxEvent> effects;
    // Filled by position, so the order must match the fields of DispatchTargets. net is not passed
    // through quiet() and has no Touched field.
    DispatchTargets targets{*net,
                            quiet(session),
                            quiet(world),
                            quiet(player),
                            quiet(chat),
                            quiet(extras),
                            effects,
                            quiet(gather),
                            quiet(depleted),
                            quiet(focus),
                            quiet(hud),
                            quiet(admin),
                            {quiet(shop), quiet(house_chest), quiet(corpse_loot)}};
    const DispatchResult result = dispatch_messages(targets, state->current);
    const Touched& t = result.touched;
    // Each flag must be paired with its own resource: a handler that writes without setting its
    // Touched field leaves readers unaware of the change.
    touch(session, t.session);
    touch(world, t.world);
    touch(player, t.player);
    touch(chat, t.chat);
    touch(extras, t.extras);
    touch(gather, t.gather);
    touch(depleted, t.depleted);
    touch(focus, t.focus);
    touch(hud, t.hud);
    touch(admin, t.admin);
    touch(shop, t.shop);
    touch(house_chest, t.house_chest);
    touch(corpse_loot, t.corpse_loot);
    for (auto& e : effects) fx.write(std::move(e));
    // Handlers overwrite next_state, so when several in one batch request a state the last one
    // counts.
    if (result.next_state) next_state->set(*result.next_state);
}

}  // namespace client
