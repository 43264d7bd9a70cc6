/*
 * Shows the change-password dialog and handles its two buttons. The flag `pw_change_open` drives
 * everything: one system spawns or despawns the dialog to match it, and Cancel or leaving the
 * screen merely lowers it. The typed text lives in the two field entities, told apart by their
 * markers, and is read only when Submit is pressed.
 */
#include "ui/hud/pw_change.h"

#include "proto/client_message.h"
#include "ui/hud/overlay.h"
#include "ui/hud/ui_hover.h"
#include "ui/widgets/theme.h"
#include "ui/widgets/widget_kit.h"

namespace client {

using namespace engine::ui;

void ensure_pw_change(engine::Commands& commands, engine::Res<HudFlags> hud,
                      engine::Query<engine::Entity, engine::With<PwChangeRoot>> roots) {
    const bool wanted = hud->pw_change_open;
    // A dialog that already stands is left alone, since rebuilding it would lose what has been
    // typed.
    if (wanted && roots.is_empty()) {
        // A screen root too, so the character list's clean-up removes it with the screen; like any dialog it
        // keeps clicks from the world.
        engine::EntityCommands root = spawn_overlay_root(commands, 0.6f);
        root.insert(PwChangeRoot{}, MenuRoot{}, BlocksClicks{});
        root.spawn_child(Node{.margin = Edges{px(0), px(0), px(0), px(10)}},
                         Text{.text = "Change Password", .font_size = 24, .color = theme::text()});
        // The marker goes on the entity that spawn_text_field returns, which must be the one
        // carrying TextField, as the submit query asks for both.
        commands.entity(spawn_text_field(root, "current password", PASSWORD_MAX_LEN, TextFieldMode::Password))
            .insert(PwOldField{});
        commands.entity(spawn_text_field(root, "new password", PASSWORD_MAX_LEN, TextFieldMode::Password))
            .insert(PwNewField{});
        spawn_button(root, "Submit", px(220), px(40), 6.0f, 16.0f).insert(PwAction::Submit, BlocksClicks{});
        spawn_button(root, "Cancel", px(220), px(40), 6.0f, 16.0f).insert(PwAction::Cancel, BlocksClicks{});
    } else if (!wanted) {
        for (const engine::Entity root : roots) commands.entity(root).despawn();
    }
}

void pw_change_system(
    engine::Query<const Interaction&, const PwAction&, engine::Changed<Interaction>> buttons,
    engine::Query<const TextField&, engine::With<PwOldField>> old_fields,
    engine::Query<const TextField&, engine::With<PwNewField>> new_fields, engine::ResMut<HudFlags> hud,
    engine::ResMut<NetClient> net, engine::ResMut<TextFocus> focus) {
    for (const auto& [state, action] : buttons) {
        // A release or hover change passes the Changed filter too; without this check one click
        // could send the request more than once.
        if (state != Interaction::Pressed) continue;
        switch (action) {
            case PwAction::Cancel:
                hud->pw_change_open = false;
                // The focus may still name one of the fields, which are about to be despawned, so
                // it is dropped along with the flag.
                focus->entity.reset();
                break;
            case PwAction::Submit:
                // The order matters: the current password goes first, the new one second. The flag
                // is left set, so a refused change can be corrected and sent again without
                // retyping everything.
                net->send(game::ClientMessage::ChangePassword{first_field_value(old_fields),
                                                              first_field_value(new_fields)});
                break;
        }
    }
}

// The flag lives in a resource and outlasts the dialog's entities; left set, it would make
// ensure_pw_change spawn the dialog again the next time it runs.
void close_pw_overlay(engine::ResMut<HudFlags> hud) {
    hud->pw_change_open = false;
}

}  // namespace client
