/*
 * Builds the shared pieces of the menu screens and runs their hover colours and removal. The
 * button helpers all end in spawn_button, which gives the box, label and pointer state; the action
 * variants add the marker that button_hover_system filters on and the action a screen reads.
 * Screens start from spawn_screen_root, whose MenuRoot marker is what despawn_menu later finds
 * them by.
 */
#include "ui/widgets/widget_kit.h"

#include <string>

#include "ui/widgets/theme.h"

namespace client {

using namespace engine::ui;

// Returns the entity's commands rather than its id so that callers can attach their own
// components. The button has no MenuButton marker yet, so its background stays as spawned until
// one is added.
engine::EntityCommands spawn_button(engine::EntityCommands& parent, std::string_view label, Val width,
                                    Val height, float radius, float font_size) {
    engine::EntityCommands button = parent.spawn_child(Node{.justify_content = JustifyContent::Center,
                                                            .align_items = AlignItems::Center,
                                                            .width = width,
                                                            .height = height},
                                                       Interaction::None, BackgroundColor{theme::BUTTON},
                                                       BorderRadius{CornerRadii::all(radius)});
    button.spawn_child(Node{},
                       Text{.text = std::string(label), .font_size = font_size, .color = theme::text()});
    return button;
}

engine::EntityCommands spawn_screen_root(engine::Commands& commands) {
    return commands.spawn(MenuRoot{},
                          Node{.flex_direction = FlexDirection::Column,
                               .justify_content = JustifyContent::Center,
                               .align_items = AlignItems::Center,
                               .width = percent(100),
                               .height = percent(100),
                               .row_gap = px(14)},
                          BackgroundColor{theme::SCREEN_BG});
}

void spawn_title(engine::EntityCommands& parent, std::string_view text, float font_size) {
    parent.spawn_child(Node{.margin = Edges{px(0), px(0), px(0), px(20)}},
                       Text{.text = std::string(text), .font_size = font_size, .color = theme::text()});
}

engine::Entity spawn_text(engine::EntityCommands& parent, std::string_view text, float font_size,
                          Color color) {
    return parent.spawn_child(Node{}, Text{.text = std::string(text), .font_size = font_size, .color = color})
        .id();
}

// Same size as an action button but without marker or action; the caller adds what it needs
// through the returned id.
engine::Entity spawn_menu_button(engine::EntityCommands& parent, std::string_view label) {
    return spawn_button(parent, label, px(240), px(64), 6.0f, 22.0f).id();
}

engine::Entity spawn_action_button(engine::EntityCommands& parent, std::string_view label,
                                   MenuAction action) {
    return spawn_sized_menu_button(parent, label, action, px(240), px(64), 6.0f, 22.0f);
}

engine::Entity spawn_sized_menu_button(engine::EntityCommands& parent, std::string_view label,
                                       MenuAction action, Val width, Val height, float radius,
                                       float font_size) {
    engine::EntityCommands button = spawn_button(parent, label, width, height, radius, font_size);
    // The two go together: the marker makes the background follow the pointer, the action says
    // what a press means.
    button.insert(MenuButton{}, action);
    return button.id();
}

// The touched set lasts between runs and holds the buttons this system has coloured. A new button
// arrives as None, erase finds nothing and its own colour stays; after a hover the entity is in
// the set, so the next None erases it and restores the normal colour.
void button_hover_system(engine::Query<engine::Entity, const Interaction&, BackgroundColor&,
                                       engine::With<MenuButton>, engine::Changed<Interaction>>
                             buttons,
                         engine::Local<std::unordered_set<engine::Entity>> touched) {
    for (auto [e, state, background] : buttons) {
        switch (state) {
            case Interaction::Pressed:
                background.color = theme::ACCENT;
                // Recorded here as well, since a button can go to pressed without a run that saw
                // it hovered.
                touched->insert(e);
                break;
            case Interaction::Hovered:
                background.color = theme::BUTTON_HOVER;
                touched->insert(e);
                break;
            case Interaction::None:
                // A freshly spawned button also counts as changed; only a pointer that left recolours it.
                if (touched->erase(e) > 0) background.color = theme::BUTTON;
                break;
        }
    }
}

void despawn_menu(engine::Commands& commands, engine::Query<engine::Entity, engine::With<MenuRoot>> roots) {
    for (engine::Entity root : roots) commands.entity(root).despawn();
}

}  // namespace client
