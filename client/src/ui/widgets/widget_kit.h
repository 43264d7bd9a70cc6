#pragma once

#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>

#include "engine/app/app.h"
#include "engine/ui/components.h"
#include "ui/widgets/menu_action.h"

namespace client {

// Marks the root node of a front-end screen; everything the screen shows hangs below it.
struct MenuRoot {};

// A full-window column, centred both ways, 14 px between children, on the screen background.
engine::EntityCommands spawn_screen_root(engine::Commands& commands);

// A title line with 20 px below it.
void spawn_title(engine::EntityCommands& parent, std::string_view text, float font_size);

// A plain text node in the parent's flow.
engine::Entity spawn_text(engine::EntityCommands& parent, std::string_view text, float font_size,
                          engine::ui::Color color);

// A button of the given size and corner radius in the button colour, with its caption centred in the text
// colour. The caller adds the button's role.
engine::EntityCommands spawn_button(engine::EntityCommands& parent, std::string_view label,
                                    engine::ui::Val width, engine::ui::Val height, float radius,
                                    float font_size);

// A 240 x 64 button with a centred caption. The caller adds MenuButton and its MenuAction (or another
// role) to the returned entity.
engine::Entity spawn_menu_button(engine::EntityCommands& parent, std::string_view label);

// spawn_menu_button with MenuButton and `action` inserted together.
engine::Entity spawn_action_button(engine::EntityCommands& parent, std::string_view label, MenuAction action);

// A button of the given size and corner radius with a centred caption, already a MenuButton with
// `action`.
engine::Entity spawn_sized_menu_button(engine::EntityCommands& parent, std::string_view label,
                                       MenuAction action, engine::ui::Val width, engine::ui::Val height,
                                       float radius, float font_size);

// Every frame: a MenuButton's background follows its pointer state when that state changes. A button
// the pointer has not reached yet keeps the colour it was spawned with.
void button_hover_system(
    engine::Query<engine::Entity, const engine::ui::Interaction&, engine::ui::BackgroundColor&,
                  engine::With<MenuButton>, engine::Changed<engine::ui::Interaction>>
        buttons,
    engine::Local<std::unordered_set<engine::Entity>> touched);

// Writes `value` into every text the read query yields (as Entity, const Text&) whose text differs, through
// the matching writable query; equal texts are left alone, so their change flag stays down.
template <class Read, class Write>
void set_texts(const Read& texts, const Write& writable, std::string_view value) {
    for (const auto& [e, text] : texts) {
        if (text.text == value) continue;
        if (engine::ui::Text* target = writable.get(e)) target->text = std::string(value);
    }
}

// Applies `change` to each node's style the read query yields (as Entity, const Node&) and writes the
// result through the matching writable query only where it differs, so unchanged nodes stay unmarked.
template <class Read, class Write, class Change>
void restyle(const Read& nodes, const Write& writable, Change&& change) {
    for (const auto& [e, node] : nodes) {
        engine::ui::Node wanted = node;
        change(wanted);
        if (wanted == node) continue;
        if (engine::ui::Node* target = writable.get(e)) *target = std::move(wanted);
    }
}

// Shows or hides (taking no space) every node the read query yields (as Entity, const Node&), writing
// only the nodes whose display mode differs.
template <class Read, class Write>
void set_displayed(const Read& nodes, const Write& writable, bool shown) {
    restyle(nodes, writable, [&](engine::ui::Node& node) {
        node.display = shown ? engine::ui::Display::Flex : engine::ui::Display::None;
    });
}

// The read and write queries of the nodes, and of the texts, that carry a marker.
template <class Marker>
using MarkedNodes = engine::Query<engine::Entity, const engine::ui::Node&, engine::With<Marker>>;
template <class Marker>
using MarkedNodesMut = engine::Query<engine::ui::Node&, engine::With<Marker>>;
template <class Marker>
using MarkedTexts = engine::Query<engine::Entity, const engine::ui::Text&, engine::With<Marker>>;
template <class Marker>
using MarkedTextsMut = engine::Query<engine::ui::Text&, engine::With<Marker>>;

// On leaving a front-end state: removes every screen root with its tree.
void despawn_menu(engine::Commands& commands, engine::Query<engine::Entity, engine::With<MenuRoot>> roots);

}  // namespace client
