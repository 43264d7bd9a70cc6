/*
 * Opens, fills and closes the admin window, and turns presses of its buttons into grip edits or
 * coin requests. A press changes the open flag, the selected tab or one of the three grip
 * resources; admin_window_system then follows the flag and the tab, and grip_labels_system follows
 * the grips. Content is rebuilt only for another tab, and a changed value rewrites just its own
 * texts in place. Each button and label carries the target it belongs to, so its handler never has
 * to ask which tab is selected.
 */
#include "ui/tools/admin_window.h"

#include <array>
#include <string_view>

#include <fmt/format.h>

#include "proto/client_message.h"
#include "ui/hud/ui_hover.h"
#include "ui/tools/grip_panel.h"
#include "ui/tools/grip_text.h"
#include "ui/tools/tool_widgets.h"
#include "ui/widgets/theme.h"

namespace client {

using namespace engine::ui;

namespace {

constexpr float ADMIN_WIDTH = 320.0f;
// The index is the tab number stored in AdminTabButton, so the last entry has to stay at
// ADMIN_CHEAT_TAB.
constexpr std::array<std::string_view, 4> TAB_CAPTIONS{"Weapon", "Shield", "Dagger", "Cheat"};
// Indexed by grip target, with no entry for the cheat tab; at() throws for a target of 3 or more.
constexpr std::array<std::string_view, 3> GRIP_INTROS{
    "Held weapon offset.\nNudge until it sits right, then\nreport the numbers below.",
    "Off-hand shield offset.\nNudge until it sits right, then\nreport the numbers below.",
    "Off-hand dagger offset.\nNudge until it sits right, then\nreport the numbers below.",
};

// The amount is in copper, the unit CheatCoins carries: one silver is 100 and one gold is 10000.
struct CoinOffer {
    int64_t amount;
    std::string_view caption;
};
constexpr std::array<CoinOffer, 3> COIN_OFFERS{{{10000, "+1 Gold"}, {100, "+1 Silver"}, {1, "+1 Copper"}}};

// Any target other than 1 or 2 gives the weapon grip. The result refers into the arguments, so it
// must not outlive them.
const Grip& grip_of(uint8_t target, const WeaponGrip& weapon, const ShieldGrip& shield, const DaggerGrip& dagger) {
    if (target == 1) return shield.grip;
    if (target == 2) return dagger.grip;
    return weapon.grip;
}

// Passes the selected tab as the accent flag. The highlight is fixed at spawn time, which is why a
// tab change has to rebuild this row too.
void spawn_tab_row(engine::EntityCommands& content, uint8_t selected) {
    engine::EntityCommands row = content.spawn_child(Node{.column_gap = px(6)});
    for (uint8_t tab = 0; tab < TAB_CAPTIONS.size(); ++tab)
        spawn_window_button(row, TAB_CAPTIONS[tab], tab == selected, false).insert(AdminTabButton{tab});
}

// The grip supplies only the first texts. Later changes reach the value labels and the readout
// through the target, and for the labels also the axis, inserted here.
void build_grip_tab(engine::EntityCommands& content, uint8_t target, const Grip& grip) {
    content.spawn_child(Node{}, Text{.text = std::string(GRIP_INTROS.at(target)), .font_size = 12,
                                     .color = theme::text(0.6f)});
    spawn_grip_rows(
        content, grip,
        [target](engine::EntityCommands& button, uint8_t axis, float delta) {
            // The field order is delta, axis, target, while GripValueLabel takes the target before
            // the axis.
            button.insert(GripNudge{delta, axis, target});
        },
        [target](engine::EntityCommands& text, uint8_t axis) { text.insert(GripValueLabel{target, axis}); });
    content.spawn_child(Node{}, GripReadout{target},
                        Text{.text = grip_readout(grip), .font_size = 12, .color = theme::ACCENT});
    // The shared row spawns both buttons without roles; they react to a press only once the roles
    // are inserted here.
    ResetCopy buttons = spawn_reset_copy_row(content);
    buttons.reset.insert(GripReset{target});
    buttons.copy.insert(GripCopy{target});
}

// Each button carries its own amount, so a new entry in COIN_OFFERS needs no change in the press
// handler.
void build_cheat_tab(engine::EntityCommands& content) {
    engine::EntityCommands column =
        content.spawn_child(Node{.flex_direction = FlexDirection::Column, .row_gap = px(6)});
    for (const CoinOffer& offer : COIN_OFFERS)
        column
            .spawn_child(Node{.justify_content = JustifyContent::Center,
                              .align_items = AlignItems::Center,
                              .width = percent(100),
                              .height = px(32)},
                         Interaction::None, BlocksClicks{}, BorderRadius{CornerRadii::all(4)},
                         BackgroundColor{theme::BUTTON}, CheatCoins{offer.amount})
            .spawn_child(Node{}, Text{.text = std::string(offer.caption), .font_size = 14, .color = theme::text()});
}

// The query yields buttons whose Interaction changed, which includes changes to states other than
// Pressed, hence the test. A button that is merely held down does not act again.
template <class Role, class F>
void each_pressed(const AdminPressQuery<Role>& buttons, F&& act) {
    for (const auto& [state, role] : buttons)
        if (state == Interaction::Pressed) act(role);
}

}  // namespace

// Default-constructed grips hold the built-in values. The three temporaries live until the return
// value has been copied, so returning by value is essential here.
Grip builtin_grip(uint8_t target) {
    return grip_of(target, WeaponGrip{}, ShieldGrip{}, DaggerGrip{});
}

// A translation of (0.1, -0.05, 0) gives the line ".t = {0.100f, -0.050f, 0.000f},".
std::string grip_field_lines(const Grip& grip) {
    return fmt::format(".t = {},\n.r = {},\n.s = {},", vector_literal(grip.t), vector_literal(grip.r),
                       source_number(grip.s));
}

void admin_window_system(engine::Commands& commands, engine::Res<HudFlags> hud, engine::ResMut<AdminState> admin,
                         engine::Res<WindowPositions> positions, engine::Res<WeaponGrip> weapon,
                         engine::Res<ShieldGrip> shield, engine::Res<DaggerGrip> dagger,
                         engine::Query<engine::Entity, const GameWindow&> windows) {
    // Stays empty when no admin window exists; content is meaningful only when this is set.
    std::optional<engine::Entity> window;
    engine::Entity content;
    for (const auto& [e, frame] : windows)
        if (frame.kind == WindowKind::Admin) {
            window = e;
            content = frame.content;
        }
    if (!window) {
        if (!hud->admin_open) return;
        const glm::vec2 at = window_position(*positions, WindowKind::Admin);
        // Spawns the frame alone. A later run finds the window through the query and fills it.
        spawn_window(commands, WindowKind::Admin, "Admin", ADMIN_WIDTH, at.x, at.y);
        // Without this, reopening on the tab that was built last would look up to date and leave
        // the new window empty.
        admin->built = ADMIN_NOTHING_BUILT;
        return;
    }
    // The built marker may stay stale here, because the next opening resets it.
    if (!hud->admin_open) {
        commands.entity(*window).despawn();
        return;
    }
    const uint8_t tab = admin.get().tab;
    // With tab 1 selected and 1 built, nothing happens; selecting tab 2 gets past this test once,
    // until built is set to 2. Reads go through get() so that checking does not mark the state as
    // changed.
    if (admin.get().built != ADMIN_NOTHING_BUILT && admin.get().built == tab) return;
    engine::EntityCommands node = commands.entity(content);
    // The old tab's nodes must go first, or the new tab would be added below them.
    node.despawn_descendants();
    spawn_tab_row(node, tab);
    if (tab == ADMIN_CHEAT_TAB)
        build_cheat_tab(node);
    else
        build_grip_tab(node, tab, grip_of(tab, *weapon, *shield, *dagger));
    admin->built = tab;
}

void admin_button_system(AdminPressQuery<AdminOpenButton> open, AdminPressQuery<AdminTabButton> tabs,
                         AdminPressQuery<GripNudge> nudges, AdminPressQuery<GripReset> resets,
                         AdminPressQuery<GripCopy> copies, AdminPressQuery<CheatCoins> coins,
                         engine::ResMut<HudFlags> hud, engine::ResMut<AdminState> admin,
                         engine::ResMut<WeaponGrip> weapon, engine::ResMut<ShieldGrip> shield,
                         engine::ResMut<DaggerGrip> dagger, engine::ResMut<NetClient> net) {
    // Reaching a grip through its ResMut marks only that one changed.
    const auto edit = [&](uint8_t target) -> Grip& {
        // Keep this mapping in step with grip_of, which serves the reading side: a mismatch would
        // show one grip and edit another.
        if (target == 1) return shield->grip;
        if (target == 2) return dagger->grip;
        return weapon->grip;
    };
    each_pressed(open, [&](const AdminOpenButton&) { hud->admin_open = !hud.get().admin_open; });
    each_pressed(tabs, [&](const AdminTabButton& button) { admin->tab = button.tab; });
    each_pressed(nudges, [&](const GripNudge& nudge) { nudge_grip(edit(nudge.target), nudge.axis, nudge.delta); });
    // Overwrites the whole grip, all seven components, not just the last one nudged.
    each_pressed(resets, [&](const GripReset& reset) { edit(reset.target) = builtin_grip(reset.target); });
    each_pressed(copies, [&](const GripCopy& copy) {
        // Reads through get(), so copying does not mark the grips as changed and trigger a label
        // pass.
        const Grip grip = grip_of(copy.target, weapon.get(), shield.get(), dagger.get());
        copy_to_clipboard(grip_field_lines(grip), "grip values copied to clipboard");
    });
    // Only asks the server; no local coin count is touched.
    each_pressed(coins, [&](const CheatCoins& cheat) { net->send(game::ClientMessage::CheatAddCoins{cheat.amount}); });
}

// Freshly built labels already show the current grip, so this system only has to handle later
// changes.
void grip_labels_system(engine::Res<WeaponGrip> weapon, engine::Res<ShieldGrip> shield,
                        engine::Res<DaggerGrip> dagger,
                        engine::Query<engine::Entity, const Text&, const GripValueLabel&> values,
                        engine::Query<engine::Entity, const Text&, const GripReadout&> readouts,
                        engine::Query<Text&> writable) {
    // One changed grip lets all labels through; the text comparison below then skips those that
    // still match.
    if (!weapon.is_changed() && !shield.is_changed() && !dagger.is_changed()) return;
    for (const auto& [e, text, label] : values) {
        std::string wanted = signed_value(grip_component(grip_of(label.target, *weapon, *shield, *dagger), label.axis));
        // Compares through the read-only query first, so a text is written only when its content
        // really differs. A nudge too small to alter the two shown decimals writes nothing.
        if (text.text == wanted) continue;
        if (Text* target = writable.get(e)) target->text = std::move(wanted);
    }
    for (const auto& [e, text, readout] : readouts) {
        std::string wanted = grip_readout(grip_of(readout.target, *weapon, *shield, *dagger));
        if (text.text == wanted) continue;
        if (Text* target = writable.get(e)) target->text = std::move(wanted);
    }
}

}  // namespace client
