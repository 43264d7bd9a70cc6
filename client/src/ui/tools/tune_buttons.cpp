/*
 * Applies presses in the Tune window to the worn and held grip tables and copies grips out as
 * source text. A table entry is created only when an item is first nudged; until then the shown
 * grip is looked up by the same functions that the copy buttons use. Resets put back the built-in
 * entry or remove the item's own. All held actions build their key with held_grip_key, so they
 * meet at the same entry.
 */
#include "ui/tools/tune_buttons.h"

#include <fmt/format.h>

#include "ui/tools/grip_panel.h"
#include "ui/tools/grip_text.h"
#include "ui/tools/tool_widgets.h"

namespace client {

namespace {

// Changes to states other than Pressed also come through the query, so the state is tested before
// acting.
template <class Role, class F>
void each_pressed(const TunePressQuery<Role>& buttons, F&& act) {
    for (const auto& [state, role] : buttons)
        if (state == engine::ui::Interaction::Pressed) act(role);
}

std::string literal_of(const Grip& grip) {
    return grip_literal(grip.t, grip.r, grip.s);
}

// A table entry goes back to its built-in value, or away when the table has none.
void restore(GripTable& table, const GripTable& builtin, const std::string& key) {
    // Indexing overwrites an existing entry or adds a missing one, and erasing an absent key does
    // nothing, so a reset also works on an item that was never nudged.
    if (const auto it = builtin.find(key); it != builtin.end())
        table[key] = it->second;
    else
        table.erase(key);
}

}  // namespace

// The bone is part of the key, so one item can have a separate grip for each bone it is held at.
std::string held_grip_key(std::string_view item, TuneHand hand) {
    return fmt::format("{}@{}", item, hand_bone(hand));
}

// Doubled braces print single ones. The item name becomes a comment line inside the element, above
// the quoted key and the grip literal.
std::string held_copy_text(std::string_view item, std::string_view key, const Grip& grip) {
    return fmt::format("{{\n    // {}\n    \"{}\",\n    {},\n}},", item, key, literal_of(grip));
}

std::string worn_copy_text(std::string_view item, const Grip& grip) {
    return fmt::format("// {}\n{},", item, literal_of(grip));
}

void tuning_button_system(TunePressQuery<TuningOpenButton> open, TunePressQuery<TuneTabButton> tabs,
                          TunePressQuery<WornNudge> worn_nudges, TunePressQuery<WornReset> worn_resets,
                          TunePressQuery<WornCopy> worn_copies, TunePressQuery<HeldNudge> held_nudges,
                          TunePressQuery<HeldReset> held_resets, TunePressQuery<HeldCopy> held_copies,
                          engine::ResMut<HudFlags> hud, engine::ResMut<TuneState> tune,
                          engine::ResMut<WornGrips> worn, engine::ResMut<HeldGrips> held,
                          engine::Res<WeaponGrip> weapon, engine::Res<ShieldGrip> shield,
                          engine::Res<DaggerGrip> dagger) {
    // Finds the grip as displayed, with the hand's built-in grip as one of its inputs. The held
    // nudges and copies both use it, so they start from the same values.
    const auto shown_held = [&](const std::string& item, TuneHand hand) {
        return held_grip(held.get(), item, hand_bone(hand), hand_builtin(hand, *weapon, *shield, *dagger));
    };
    // Reads the flag through get() and writes it through the arrow. The handlers below run in a
    // fixed order, nudges before resets before copies, so a copy in the same run sees the edited
    // grip.
    each_pressed(open, [&](const TuningOpenButton&) { hud->tune_open = !hud.get().tune_open; });
    each_pressed(tabs, [&](const TuneTabButton& button) { tune->selected = button.tab; });
    each_pressed(worn_nudges, [&](const WornNudge& nudge) {
        // The first nudge starts from the grip the window showed.
        GripTable& table = worn->entries;
        auto it = table.find(nudge.item);
        // The shown grip is worked out before the entry is inserted, so the lookup still sees the
        // table without it. Starting from a default grip instead would make the item jump on its
        // first nudge.
        if (it == table.end()) it = table.emplace(nudge.item, shown_grip(worn.get(), nudge.item, nudge.slot)).first;
        nudge_grip(it->second, nudge.axis, nudge.delta);
    });
    // With a built-in entry, the item returns to those values; without one, its entry is erased
    // and the lookup falls back as it did before the first nudge.
    each_pressed(worn_resets, [&](const WornReset& reset) { restore(worn->entries, WornGrips::builtin(), reset.item); });
    each_pressed(worn_copies, [&](const WornCopy& copy) {
        // Reads through get(), so a copy leaves the table unmarked, and it works for items without
        // an entry of their own.
        copy_to_clipboard(worn_copy_text(copy.item, shown_grip(worn.get(), copy.item, copy.slot)),
                          fmt::format("worn grip for {} copied to clipboard", copy.item));
    });
    each_pressed(held_nudges, [&](const HeldNudge& nudge) {
        // The first nudge copies the grip shown (whatever it came from) into the item's own entry.
        const std::string key = held_grip_key(nudge.item, nudge.hand);
        GripTable& table = held->entries;
        auto it = table.find(key);
        // A second nudge finds the entry made by the first and adds to it: two presses of +0.01
        // move the component by 0.02.
        if (it == table.end()) it = table.emplace(key, shown_held(nudge.item, nudge.hand)).first;
        nudge_grip(it->second, nudge.axis, nudge.delta);
    });
    each_pressed(held_resets, [&](const HeldReset& reset) {
        // Affects this item at this hand's bone only; an entry for another bone has another key
        // and stays.
        restore(held->entries, HeldGrips::builtin(), held_grip_key(reset.item, reset.hand));
    });
    each_pressed(held_copies, [&](const HeldCopy& copy) {
        // The text includes the full key even when the table has no such entry yet, so it can be
        // pasted as a new element.
        copy_to_clipboard(held_copy_text(copy.item, held_grip_key(copy.item, copy.hand), shown_held(copy.item, copy.hand)),
                          fmt::format("held grip for {} copied to clipboard", copy.item));
    });
}

}  // namespace client
