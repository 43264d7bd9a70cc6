/*
 * Builds the character creation screen and drives it while it is shown. Setup spawns empty slot
 * and hint texts, a name field and a button per entry of CLASS_CHOICES; the update fills the
 * texts, colours the buttons and turns presses into session changes or a network message. The
 * picked class lives in Session.selected_class, so the highlight, the hint and the Create action
 * share one value. class_unlocked decides whether a class is open, from the class table and the
 * session's list of unlocked classes.
 */
#include "ui/screens/create.h"

#include <algorithm>

#include <fmt/format.h>

#include "ui/widgets/notice.h"
#include "ui/widgets/theme.h"
#include "ui/widgets/widget_kit.h"

namespace client {

using namespace engine::ui;

namespace {

constexpr size_t NAME_MAX_LEN = 24;
constexpr Color LOCKED_BUTTON{0.25f, 0.28f, 0.30f, 0.35f};

// The building that unlocks a class; empty for a class that needs none.
std::string_view building_for(std::string_view class_name) {
    for (const ClassChoice& choice : CLASS_CHOICES)
        if (choice.name == class_name) return choice.building;
    // A name outside the table also yields an empty view, which class_unlocked takes as needing no
    // building.
    return {};
}

}  // namespace

bool class_unlocked(std::string_view class_name, const std::vector<std::string>& unlocked) {
    // Tested first, so a class without a building is open even when the list is empty. With just
    // "Rogue" in the list, Rogue passes the search below and Priest does not.
    if (building_for(class_name).empty()) return true;
    return std::find(unlocked.begin(), unlocked.end(), class_name) != unlocked.end();
}

std::string class_hint(std::string_view class_name, const std::vector<std::string>& unlocked) {
    // The empty result blanks the hint line. Past this point the class is known to have a
    // building, so the sentence can name one, such as Tavern for Rogue.
    if (class_unlocked(class_name, unlocked)) return {};
    return fmt::format("Locked \u2014 needs a {} on this server", building_for(class_name));
}

void setup_create_character(engine::Commands& commands) {
    engine::EntityCommands root = spawn_screen_root(commands);
    spawn_title(root, "Create Character", 48.0f);
    // Spawned without text; update_create_character finds it by its marker and writes the slot
    // line.
    root.spawn_child(Node{}, Text{.text = {}, .font_size = 15.0f, .color = theme::text(0.75f)},
                     CharacterSlotText{});
    const engine::Entity name = spawn_text_field(root, "character name", NAME_MAX_LEN, TextFieldMode::Free);
    commands.entity(name).insert(CharNameField{});
    spawn_text(root, "Class:", 18.0f, theme::text(0.7f));
    engine::EntityCommands row =
        root.spawn_child(Node{.flex_direction = FlexDirection::Row, .column_gap = px(8)});
    for (const ClassChoice& choice : CLASS_CHOICES) {
        // These buttons carry ClassButton instead of a MenuAction, so their presses are read from
        // Interaction in the class loop, not from actions(). The name views a string literal in
        // CLASS_CHOICES, so the component needs no copy of its own.
        engine::EntityCommands button =
            row.spawn_child(Node{.justify_content = JustifyContent::Center,
                                 .align_items = AlignItems::Center,
                                 .width = px(130),
                                 .height = px(44)},
                            Interaction::None, ClassButton{choice.name}, BorderRadius{CornerRadii::all(6)},
                            BackgroundColor{theme::BUTTON});
        spawn_text(button, choice.name, 18.0f, theme::text());
    }
    root.spawn_child(Node{}, Text{.text = {}, .font_size = 14.0f, .color = theme::text(0.55f)},
                     ClassHintText{});
    spawn_action_button(root, "Create", MenuAction::CreateCharacter);
    spawn_action_button(root, "Back", MenuAction::Back);
    spawn_notice(root);
}

void update_create_character(
    MenuActionQuery buttons,
    engine::Query<const Interaction&, const ClassButton&, BackgroundColor&> class_buttons,
    engine::Query<const TextField&, engine::With<CharNameField>> name_fields,
    engine::Query<engine::Entity, const Text&, engine::With<CharacterSlotText>> slot_texts,
    engine::Query<Text&, engine::With<CharacterSlotText>> writable_slot_texts,
    engine::Query<engine::Entity, const Text&, engine::With<ClassHintText>> hints,
    engine::Query<Text&, engine::With<ClassHintText>> writable_hints, engine::ResMut<Session> session,
    engine::ResMut<NetClient> net, engine::ResMut<engine::NextState<AppState>> next) {
    const Session& s = session.get();
    // 1. Slot line.
    set_texts(slot_texts, writable_slot_texts, slot_line(s));

    // 2. Warrior until the player picks another class; the choice lasts across visits.
    if (s.selected_class.empty()) session->selected_class = "Warrior";
    // Copied because s refers to the live session, which a pick in the loop below changes.
    // Comparing with s directly could leave no button lit for a frame: going from Priest to Rogue,
    // Rogue is coloured before the pick and Priest after it.
    const std::string selected = s.selected_class;

    // 3. Class buttons: highlight, dimming, and picks (the highlight follows next frame).
    for (auto [state, button, background] : class_buttons) {
        // The query has no Changed filter, so a held button is handled again on the next run. That
        // suits plain assignments like these; a toggle would flip repeatedly.
        const bool pressed = state == Interaction::Pressed;
        if (class_unlocked(button.class_name, s.unlocked_classes)) {
            background.color = button.class_name == selected ? theme::ACCENT : theme::BUTTON;
            if (pressed) session->selected_class = std::string(button.class_name);
        } else {
            background.color = LOCKED_BUTTON;
            if (pressed) {
                session->status = fmt::format("{} is locked \u2014 this server needs a {}.",
                                              button.class_name, building_for(button.class_name));
            }
        }
    }

    // 4. Hint for the class now selected.
    set_texts(hints, writable_hints, class_hint(s.selected_class, s.unlocked_classes));

    // 5, 6. Create sends the name as typed; the server judges it.
    const std::string name = first_field_value(name_fields);
    // Create with an empty name is dropped without a message.
    for (MenuAction action : actions(buttons)) {
        if (action == MenuAction::Back) {
            next->set(AppState::Characters);
        } else if (action == MenuAction::CreateCharacter && !name.empty()) {
            // Checked again because the selection outlasts a visit and may have been made under a
            // different unlocked list.
            if (!class_unlocked(s.selected_class, s.unlocked_classes)) {
                session->status = "Pick an unlocked class.";
            } else {
                net->send(game::ClientMessage::CreateCharacter{name, s.selected_class});
            }
        }
    }
}

}  // namespace client
