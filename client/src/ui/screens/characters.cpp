/*
 * Runs the character list screen, where a character is picked, entered with or deleted.
 * setup_characters drops the old highlight, requests the list and builds the frame with empty
 * nodes for the slot line, the rows and the preview. update_characters then works in a fixed order
 * each frame: slot line, row presses, menu buttons, and last the rows, if the list or the
 * highlight changed. The highlight is an index in Session, which the character preview reads too.
 */
#include "ui/screens/characters.h"

#include <fmt/format.h>

#include "ui/widgets/notice.h"
#include "ui/widgets/theme.h"
#include "ui/widgets/widget_kit.h"

namespace client {

using namespace engine::ui;

namespace {

void spawn_button_row(engine::EntityCommands& root, bool is_admin) {
    engine::EntityCommands row =
        root.spawn_child(Node{.flex_direction = FlexDirection::Row, .column_gap = px(10)});
    const auto button = [&](std::string_view label, MenuAction action) {
        spawn_sized_menu_button(row, label, action, px(170), px(48), 6.0f, 18.0f);
    };
    button("Join Server", MenuAction::EnterWorld);
    button("Create New", MenuAction::NewCharacter);
    button("Delete Selected", MenuAction::DeleteCharacter);
    button("Password", MenuAction::ChangePassword);
    // Decided once, when the screen is built: a change of the admin flag while it is open neither
    // adds nor removes this button.
    if (is_admin) button("Accounts", MenuAction::Accounts);
    button("Back", MenuAction::Back);
}

// The highlight is just a background colour given at spawn, so a new selection needs a rebuild as
// much as a new list does.
void rebuild_rows(engine::Commands& commands, engine::Entity list, const Session& session) {
    engine::EntityCommands parent = commands.entity(list);
    parent.despawn_descendants();
    if (session.characters.empty()) {
        spawn_text(parent, "No characters yet \u2014 create one!", 18.0f, theme::text(0.6f));
        return;
    }
    // The index stored in CharacterRow is valid for this list only, which is why all rows are
    // replaced when a new one arrives.
    for (size_t j = 0; j < session.characters.size(); ++j) {
        engine::EntityCommands row =
            parent.spawn_child(Node{.align_items = AlignItems::Center,
                                    .width = px(400),
                                    .height = px(44),
                                    .padding = Edges::horizontal(px(12))},
                               BorderRadius{CornerRadii::all(4)},
                               BackgroundColor{j == session.selected ? theme::ACCENT : theme::BUTTON},
                               Interaction::None, CharacterRow{j});
        spawn_text(row, row_caption(session.characters[j]), 18.0f, theme::text());
    }
}

bool has_selection(const Session& session) {
    // The range check covers an empty list and an index left from a longer one: 3 selected out of
    // 3 characters counts as none. NO_SELECTION gets no test of its own and so has to lie beyond
    // the end of any list.
    return session.selected < session.characters.size();
}

}  // namespace

std::string slot_line(const Session& session) {
    // The unlimited value is a marker and not a count to show: with it two characters read
    // "Characters: 2 (∞)", and with a limit of 5 "Characters: 2/5".
    if (session.max_characters == UNLIMITED_CHARACTERS)
        return fmt::format("Characters: {} (\u221e)", session.characters.size());
    return fmt::format("Characters: {}/{}", session.characters.size(), session.max_characters);
}

std::string row_caption(const game::CharacterSummary& character) {
    // For example "Mira  [Mage]  Lv 7", with two spaces between the parts.
    return fmt::format("{}  [{}]  Lv {}", character.name, character.class_, character.level);
}

void setup_characters(engine::Commands& commands, engine::ResMut<Session> session,
                      engine::ResMut<NetClient> net) {
    // An index from the last visit could point at a different character in the new list. Until a
    // row is pressed, joining and deleting do nothing.
    session->selected = NO_SELECTION;
    // The request is repeated on each visit because the new list node is empty and
    // update_characters fills it for a new revision or after a row press.
    net->send(game::ClientMessage::ListCharacters{});

    engine::EntityCommands root = spawn_screen_root(commands);
    spawn_title(root, "Characters", 48.0f);
    // Left empty here; update_characters writes the slot line into it through its marker.
    root.spawn_child(Node{}, Text{.text = {}, .font_size = 15.0f, .color = theme::text(0.75f)},
                     CharacterSlotText{});
    engine::EntityCommands body = root.spawn_child(
        Node{.flex_direction = FlexDirection::Row, .align_items = AlignItems::Start, .column_gap = px(18)});
    body.spawn_child(Node{.flex_direction = FlexDirection::Column, .min_height = px(180), .row_gap = px(6)},
                     CharacterListRoot{});
    engine::EntityCommands frame = body.spawn_child(
        Node{.width = px(288), .height = px(288), .padding = Edges::all(px(4)), .border = Edges::all(px(1))},
        BackgroundColor{theme::FIELD_BG}, BorderColor{theme::BORDER});
    // The image starts out empty. The preview code looks for CharPreviewImage and shows its
    // stage's render in this node.
    frame.spawn_child(Node{.width = percent(100), .height = percent(100)}, UiImage{}, CharPreviewImage{});
    spawn_button_row(root, session.get().is_admin);
    spawn_notice(root);
}

void update_characters(
    engine::Commands& commands, MenuActionQuery buttons,
    engine::Query<const Interaction&, const CharacterRow&, engine::Changed<Interaction>> rows,
    engine::Query<engine::Entity, engine::With<CharacterListRoot>> lists,
    engine::Query<engine::Entity, const Text&, engine::With<CharacterSlotText>> slot_texts,
    engine::Query<Text&, engine::With<CharacterSlotText>> writable_slot_texts,
    engine::ResMut<Session> session, engine::ResMut<NetClient> net, engine::ResMut<HudFlags> hud,
    engine::ResMut<engine::NextState<AppState>> next, engine::Local<uint64_t> built_rev) {
    // `s` refers to the live session and is no copy, so what is written through `session` below
    // shows up in it at once.
    const Session& s = session.get();
    set_texts(slot_texts, writable_slot_texts, slot_line(s));

    bool row_pressed = false;
    for (const auto& [state, row] : rows) {
        if (state != Interaction::Pressed) continue;
        // Rows come before the buttons, so a row and a button pressed in the same frame act on the
        // new highlight.
        session->selected = row.index;
        row_pressed = true;
    }

    for (MenuAction action : actions(buttons)) {
        switch (action) {
            case MenuAction::EnterWorld:
                if (!has_selection(s)) break;
                // The name has to be stored first, since the message on the next line is built
                // from `s.character`.
                session->character = s.characters[s.selected].name;
                net->send(game::ClientMessage::SelectCharacter{s.character});
                break;
            case MenuAction::NewCharacter:
                // A full account gets a status text instead of the creation screen.
                // UNLIMITED_CHARACTERS has no case of its own here and must therefore compare
                // greater than any list size.
                if (s.characters.size() < s.max_characters) {
                    next->set(AppState::CreateCharacter);
                } else {
                    session->status = "No free character slots \u2014 a Small House adds 2.";
                }
                break;
            case MenuAction::DeleteCharacter:
                // The character is named in the message, not numbered, so it does not depend on
                // the order of the list. Its row stays until a new list arrives.
                if (has_selection(s))
                    net->send(game::ClientMessage::DeleteCharacter{s.characters[s.selected].name});
                break;
            case MenuAction::Accounts:
                // The flag is checked again on the press, because the button may be older than the
                // flag's current value.
                if (s.is_admin) next->set(AppState::Accounts);
                break;
            case MenuAction::ChangePassword:
                hud->pw_change_open = true;
                break;
            case MenuAction::Back:
                next->set(AppState::Login);
                break;
            default:
                break;
        }
    }

    // Most frames end here. A press rebuilds even under the same revision, to move the highlight
    // colour.
    if (s.characters_rev == *built_rev && !row_pressed) return;
    const auto list = lists.get_single();
    // Leaving before the revision is noted means that, without a single list node to fill, the
    // rebuild for a new list is tried again next frame and not lost.
    if (!list) return;
    *built_rev = s.characters_rev;
    rebuild_rows(commands, *list, s);
}

}  // namespace client
