/*
 * Keeps the tune window in step with its flag and the worn equipment, and keeps its numbers in
 * step with the grip tables. Each frame tuning_window_system derives the tabs from the equipment,
 * settles the selection, and compares both with the signature in TuneState; a difference clears
 * the content node and builds the selected tab again. Grip values are not part of that signature,
 * so a nudge leaves the buttons standing, and the two label systems rewrite the affected texts in
 * place. The item, hand, slot and axis stored on the spawned nodes tell those systems which grip
 * each text belongs to.
 */
#include "ui/tools/tune_window.h"

#include <array>

#include <fmt/format.h>

#include "items/item_table.h"
#include "ui/hud/ui_hover.h"
#include "ui/tools/grip_panel.h"
#include "ui/tools/grip_text.h"
#include "ui/widgets/theme.h"

namespace client {

using namespace engine::ui;
using game::EquipSlot;

namespace {

constexpr float TUNE_WIDTH = 300.0f;
// The order here is the tab order after the hands, so with both hands empty the first occupied
// slot is also the fallback selection.
constexpr std::array<EquipSlot, 7> WORN_TAB_SLOTS{EquipSlot::Head,   EquipSlot::Chest, EquipSlot::Legs,
                                                  EquipSlot::Hands,  EquipSlot::Wrists, EquipSlot::Feet,
                                                  EquipSlot::Back};

// Both off-hand kinds share one equipment slot; they differ in their built-in grip, not in where
// the item is found.
std::string_view held_key(TuneHand hand) {
    return game::equip_slot_key(hand == TuneHand::Main ? EquipSlot::MainHand : EquipSlot::OffHand);
}

// The selected tab when it is still offered, else the first one (or none).
std::optional<TuneTab> settled(const std::optional<TuneTab>& selected, const std::vector<TuneEntry>& entries) {
    // An empty selection equals no tab, so it falls through to the first entry.
    for (const TuneEntry& entry : entries)
        if (selected == entry.tab) return selected;
    return entries.empty() ? std::nullopt : std::optional<TuneTab>(entries.front().tab);
}

// Up to nine tabs (two hands, seven slots) can be offered, hence the wrapping. The tab stored on
// each button identifies its entry by kind and value, independent of its position in the row.
void spawn_tab_row(engine::EntityCommands& content, const TuneSignature& signature) {
    engine::EntityCommands row = content.spawn_child(
        Node{.flex_wrap = FlexWrap::Wrap, .row_gap = px(5), .column_gap = px(5)});
    for (const TuneEntry& entry : signature.entries)
        spawn_window_button(row, entry.caption, signature.selected == entry.tab, true)
            .insert(TuneTabButton{entry.tab});
}

void spawn_heading(engine::EntityCommands& content, const TuneEntry& entry) {
    content.spawn_child(Node{}, Text{.text = fmt::format("{}: {}", entry.caption, entry.display),
                                     .font_size = 13,
                                     .color = theme::ACCENT});
}

// Requires an entry that tune_entries produced from this same equipment: that guarantees the slot
// is filled and the item known, which the unchecked lookup and the use of def rely on. The
// callbacks borrow item and hand by reference, so they have to run before this function returns.
void build_held_tab(engine::EntityCommands& content, const TuneEntry& entry, const game::EquipmentMap& equipment,
                    const HeldGrips& held, const Grip& builtin) {
    const auto hand = static_cast<TuneHand>(entry.tab.value);
    const game::ItemDef* def = game::item_by_name(equipment.at(held_key(hand)));
    const std::string item = def->name;
    // Resolved the same way as in held_labels_system, so the first texts agree with later updates.
    const Grip grip = held_grip(held, item, hand_bone(hand), builtin);
    spawn_heading(content, entry);
    spawn_grip_rows(
        content, grip,
        [&](engine::EntityCommands& button, uint8_t axis, float delta) {
            button.insert(HeldNudge{item, delta, hand, axis});
        },
        [&](engine::EntityCommands& text, uint8_t axis) { text.insert(HeldValueLabel{item, hand, axis}); });
    content.spawn_child(Node{}, HeldReadout{item, hand},
                        Text{.text = grip_readout(grip), .font_size = 12, .color = theme::ACCENT});
    ResetCopy buttons = spawn_reset_copy_row(content);
    buttons.reset.insert(HeldReset{item, hand});
    buttons.copy.insert(HeldCopy{item, hand});
}

// Has the same precondition as the held tab: the slot must be present in the equipment.
void build_worn_tab(engine::EntityCommands& content, const TuneEntry& entry, const game::EquipmentMap& equipment,
                    const WornGrips& worn) {
    const auto slot = static_cast<EquipSlot>(entry.tab.value);
    const std::string item = equipment.at(game::equip_slot_key(slot));
    spawn_heading(content, entry);
    spawn_grip_rows(
        content, shown_grip(worn, item, slot),
        [&](engine::EntityCommands& button, uint8_t axis, float delta) {
            button.insert(WornNudge{item, delta, axis, slot});
        },
        [&](engine::EntityCommands& text, uint8_t axis) { text.insert(WornValueLabel{item, axis, slot}); });
    ResetCopy buttons = spawn_reset_copy_row(content);
    // Overrides are looked up by item name alone, so a reset needs no slot; the other markers
    // carry it because the default grip depends on it.
    buttons.reset.insert(WornReset{item});
    buttons.copy.insert(WornCopy{item, slot});
}

}  // namespace

std::string_view hand_bone(TuneHand hand) {
    return hand == TuneHand::Main ? "hand_r" : "hand_l";
}

// Returns a reference into one of the three arguments, so the result lives no longer than that
// resource. Main leaves the switch by break, and so does a value outside the enum, which makes the
// weapon grip the fallback.
const Grip& hand_builtin(TuneHand hand, const WeaponGrip& weapon, const ShieldGrip& shield,
                         const DaggerGrip& dagger) {
    switch (hand) {
        case TuneHand::OffShield:
            return shield.grip;
        case TuneHand::OffOther:
            return dagger.grip;
        case TuneHand::Main:
            break;
    }
    return weapon.grip;
}

// Returns a copy because the fallback is a temporary, not an entry of the table.
Grip shown_grip(const WornGrips& worn, std::string_view item, EquipSlot slot) {
    if (const auto it = worn.entries.find(item); it != worn.entries.end()) return it->second;
    return mount_default_grip(slot).value_or(Grip{});
}

std::vector<TuneEntry> tune_entries(const game::EquipmentMap& equipment) {
    std::vector<TuneEntry> entries;
    // Gives null both for an empty slot and for an item the table does not know, so one test skips
    // either case.
    const auto known = [&](EquipSlot slot) -> const game::ItemDef* {
        const auto it = equipment.find(game::equip_slot_key(slot));
        return it == equipment.end() ? nullptr : game::item_by_name(it->second);
    };
    if (const game::ItemDef* main = known(EquipSlot::MainHand))
        entries.push_back({{TuneTab::Kind::Held, static_cast<uint8_t>(TuneHand::Main)}, "Main Hand", main->display_name});
    if (const game::ItemDef* off = known(EquipSlot::OffHand)) {
        // The kind of off-hand item is part of the tab's identity. With a main-hand item worn and
        // the shield tab {Held, 1} selected, swapping the shield for a dagger offers {Held, 0} and
        // {Held, 2}; the old selection matches neither and settles on {Held, 0}.
        const TuneHand hand = off->hand_kind == game::HandKind::Shield ? TuneHand::OffShield : TuneHand::OffOther;
        entries.push_back({{TuneTab::Kind::Held, static_cast<uint8_t>(hand)}, "Off Hand", off->display_name});
    }
    for (EquipSlot slot : WORN_TAB_SLOTS)
        if (const game::ItemDef* piece = known(slot))
            entries.push_back({{TuneTab::Kind::Worn, static_cast<uint8_t>(slot)},
                               std::string(game::equip_slot_label(slot)), piece->display_name});
    return entries;
}

void tuning_window_system(engine::Commands& commands, engine::Res<HudFlags> hud, engine::Res<PlayerData> player,
                          engine::Res<WornGrips> worn, engine::Res<HeldGrips> held, engine::Res<WeaponGrip> weapon,
                          engine::Res<ShieldGrip> shield, engine::Res<DaggerGrip> dagger,
                          engine::Res<WindowPositions> positions, engine::ResMut<TuneState> tune,
                          engine::Query<engine::Entity, const GameWindow&> windows) {
    // 1.-3. The window follows its flag; a new window is filled from its second frame.
    std::optional<engine::Entity> window;
    engine::Entity content;
    for (const auto& [e, frame] : windows)
        if (frame.kind == WindowKind::Tune) {
            window = e;
            content = frame.content;
        }
    // The built signature may stay behind here, because opening the window again resets it.
    if (window && !hud->tune_open) {
        commands.entity(*window).despawn();
        return;
    }
    // Taken before the spawn below: a window created in this frame has no content node in hand
    // yet, so filling waits until the query finds it.
    const bool stood = window.has_value();
    if (!window && hud->tune_open) {
        const glm::vec2 at = window_position(*positions, WindowKind::Tune);
        spawn_window(commands, WindowKind::Tune, "Tune", TUNE_WIDTH, at.x, at.y);
        // Without this, reopening with unchanged tabs would compare equal to the old signature and
        // leave the new window empty.
        tune->built.reset();
    }

    // 4. The tabs and the selection; the content only when what it shows changed.
    TuneSignature signature{std::nullopt, tune_entries(player->equipment)};
    signature.selected = settled(tune.get().selected, signature.entries);
    if (signature.selected != tune.get().selected) tune->selected = signature.selected;
    // The comparison covers the selection and each entry's tab, caption and display name.
    if (!stood || tune.get().built == signature) return;

    engine::EntityCommands node = commands.entity(content);
    // The old rows must go first, or the new ones would be appended below them.
    node.despawn_descendants();
    spawn_tab_row(node, signature);
    // Points into signature.entries, so the signature may be moved into the state only after the
    // tab is built. It stays null just when there are no entries, since a settled selection is
    // otherwise one of them.
    const TuneEntry* shown = nullptr;
    for (const TuneEntry& entry : signature.entries)
        if (entry.tab == signature.selected) shown = &entry;
    if (!shown) {
        node.spawn_child(Node{}, Text{.text = "Nothing worn.\nEquip gear to tune it.",
                                      .font_size = 12,
                                      .color = theme::text(0.6f)});
    } else if (shown->tab.kind == TuneTab::Kind::Held) {
        build_held_tab(node, *shown, player->equipment, *held,
                       hand_builtin(static_cast<TuneHand>(shown->tab.value), *weapon, *shield, *dagger));
    } else {
        build_worn_tab(node, *shown, player->equipment, *worn);
    }
    tune->built = std::move(signature);
}

void held_labels_system(engine::Res<HeldGrips> held, engine::Res<WeaponGrip> weapon,
                        engine::Res<ShieldGrip> shield, engine::Res<DaggerGrip> dagger,
                        engine::Query<engine::Entity, const Text&, const HeldValueLabel&> values,
                        engine::Query<engine::Entity, const Text&, const HeldReadout&> readouts,
                        engine::Query<Text&> writable) {
    // The built-in grips count as sources too, because an item without an override shows them.
    if (!held.is_changed() && !weapon.is_changed() && !shield.is_changed() && !dagger.is_changed()) return;
    const auto grip_for = [&](const std::string& item, TuneHand hand) {
        return held_grip(*held, item, hand_bone(hand), hand_builtin(hand, *weapon, *shield, *dagger));
    };
    for (const auto& [e, text, label] : values) {
        std::string wanted = signed_value(grip_component(grip_for(label.item, label.hand), label.axis));
        // Texts are read through one query and written through another, so a line that already
        // shows the right value is never written.
        if (text.text == wanted) continue;
        if (Text* target = writable.get(e)) target->text = std::move(wanted);
    }
    for (const auto& [e, text, readout] : readouts) {
        std::string wanted = grip_readout(grip_for(readout.item, readout.hand));
        if (text.text == wanted) continue;
        if (Text* target = writable.get(e)) target->text = std::move(wanted);
    }
}

void worn_labels_system(engine::Res<WornGrips> worn, engine::Query<engine::Entity, const Text&, const WornValueLabel&> values,
                        engine::Query<Text&> writable) {
    // The overrides are the one source checked here; the slot defaults come from a function, not
    // from a resource that could change.
    if (!worn.is_changed()) return;
    for (const auto& [e, text, label] : values) {
        std::string wanted = signed_value(grip_component(shown_grip(*worn, label.item, label.slot), label.axis));
        if (text.text == wanted) continue;
        if (Text* target = writable.get(e)) target->text = std::move(wanted);
    }
}

}  // namespace client
