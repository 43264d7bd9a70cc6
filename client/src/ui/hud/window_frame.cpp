/*
 * Builds the shared window frame and handles dragging and closing it. The parts are linked by
 * entity: the title bar's handle stores the root, and the root's GameWindow stores the content
 * node. A press on a title bar starts a drag that lives in Dragging across frames; later frames
 * move the root and record its place by window kind, which window_position then returns for the
 * next window of that kind. Closing only clears state in HudFlags, and no entity is removed here.
 */
#include "ui/hud/window_frame.h"

#include <string>

#include "ui/hud/ui_hover.h"
#include "ui/widgets/theme.h"
#include "world/game_entity.h"

namespace client {

using namespace engine::ui;

namespace {

// A value in another unit counts as 0 when a drag measures the window's corner. spawn_window sets
// left and top in pixels, so its windows give their true corner.
float pixels_or_zero(Val v) {
    return v.kind == Val::Kind::Px ? v.value : 0.0f;
}

// Some kinds are plain open flags, while others hold a value that is reset, which also drops what
// the window was open for. A new WindowKind needs a case here, or its close button does nothing.
void close_window_flag(HudFlags& hud, WindowKind kind) {
    switch (kind) {
        case WindowKind::Inventory:
            hud.inventory_open = false;
            break;
        case WindowKind::Player:
            hud.player_open = false;
            break;
        case WindowKind::Vendor:
            hud.vendor.reset();
            break;
        case WindowKind::Admin:
            hud.admin_open = false;
            break;
        case WindowKind::TradeChest:
            hud.chest_open = false;
            break;
        case WindowKind::Corpse:
            hud.corpse.reset();
            break;
        case WindowKind::HouseChest:
            hud.house_chest.reset();
            break;
        case WindowKind::Tune:
            hud.tune_open = false;
            break;
    }
}

}  // namespace

glm::vec2 window_position(const WindowPositions& positions, WindowKind kind) {
    if (const auto it = positions.by_kind.find(kind); it != positions.by_kind.end()) return it->second;
    // The enum's value is the array index, so the default tables must follow the order of
    // WindowKind. Vendor is 2 and opens at (620, 60).
    const auto index = static_cast<size_t>(kind);
    return {WINDOW_DEFAULT_LEFT[index], WINDOW_DEFAULT_TOP[index]};
}

engine::Entity spawn_window(engine::Commands& commands, WindowKind kind, std::string_view title, float width,
                            float left, float top) {
    engine::EntityCommands root =
        commands.spawn(GameWindow{{}, kind}, GameEntity{}, BlocksClicks{}, Interaction::None,
                       Node{.position_type = PositionType::Absolute,
                            .flex_direction = FlexDirection::Column,
                            .width = px(width),
                            .inset = {.left = px(left), .top = px(top)},
                            .border = Edges::all(px(2))},
                       BackgroundColor{theme::PANEL_BG}, BorderColor{theme::BORDER});
    const engine::Entity window = root.id();
    engine::EntityCommands bar = root.spawn_child(DragHandle{window}, Interaction::None,
                                                  Node{.justify_content = JustifyContent::SpaceBetween,
                                                       .align_items = AlignItems::Center,
                                                       .width = percent(100),
                                                       .height = px(28),
                                                       .padding = Edges::horizontal(px(8))},
                                                  BackgroundColor{theme::BUTTON});
    bar.spawn_child(Node{}, Text{.text = std::string(title), .font_size = 14.0f, .color = theme::text()});
    // The close button has its own pointer state and stores the kind, which is all that closing
    // needs.
    bar.spawn_child(
        Interaction::None, WindowCloseButton{kind}, Node{.width = px(18), .height = px(18)},
        Text{.text = "x", .font_size = 14.0f, .color = theme::text(0.6f), .justify = TextJustify::Center});
    const engine::Entity content = root.spawn_child(Node{.flex_direction = FlexDirection::Column,
                                                         .padding = Edges::all(px(10)),
                                                         .row_gap = px(6)})
                                       .id();
    // Inserting the component again replaces the first one, now that the content node's id is
    // known; the kind has to be given again with it.
    root.insert(GameWindow{content, kind});
    return window;
}

void window_drag_system(engine::Query<const DragHandle&, const Interaction&> handles,
                        engine::Query<const GameWindow&, const Node&> windows,
                        engine::Query<Node&, engine::With<GameWindow>> movable,
                        engine::Res<engine::CursorState> cursor,
                        engine::Res<engine::ButtonInput<engine::MouseButton>> mouse,
                        engine::ResMut<Dragging> dragging, engine::ResMut<WindowPositions> positions) {
    // 1. Only with the cursor inside the game window: a release outside does not end a drag.
    if (!cursor->inside || !cursor->logical) return;
    const glm::vec2 at = *cursor->logical;

    // 2. A drag under way follows the cursor while the button is held; a despawned window stays the
    // dragged one, without moving anything, until the release.
    if (const std::optional<Dragging::Drag> drag = dragging.get().drag) {
        // Tests whether the button is up now, not whether it was just released, so a release
        // outside the window is noticed on the first frame the cursor is back inside.
        if (!mouse->pressed(engine::MouseButton::Left)) {
            dragging->drag.reset();
            return;
        }
        const auto window = windows.get(drag->window);
        if (!window) return;
        // The grab offset keeps the grabbed point under the cursor. A window at (60, 60) pressed
        // at (100, 70) has grab (40, 10); with the cursor at (150, 90) its corner goes to (110,
        // 80).
        const glm::vec2 place = at - drag->grab;
        const auto& [frame, node] = *window;
        // Node and remembered place are each written only when they differ, so holding the cursor
        // still changes neither.
        if (node.inset.left != px(place.x) || node.inset.top != px(place.y)) {
            Node* target = movable.get(drag->window);
            target->inset.left = px(place.x);
            target->inset.top = px(place.y);
        }
        const auto& remembered = positions.get().by_kind;
        // Stored by kind and not by entity, so the place outlasts this window.
        if (const auto it = remembered.find(frame.kind); it == remembered.end() || it->second != place)
            positions->by_kind[frame.kind] = place;
        return;
    }

    // 3. A pressed title bar starts a drag, in any frame it is held pressed.
    for (const auto& [handle, state] : handles) {
        if (state != Interaction::Pressed) continue;
        const auto window = windows.get(handle.window);
        // A handle whose window no longer exists cannot start a drag.
        if (!window) continue;
        const Node& node = std::get<1>(*window);
        const glm::vec2 corner(pixels_or_zero(node.inset.left), pixels_or_zero(node.inset.top));
        // Only the offset is stored here; the window first moves on a later frame, through the
        // branch above.
        dragging->drag = Dragging::Drag{handle.window, at - corner};
    }
}

void window_close_system(
    engine::Query<const WindowCloseButton&, const Interaction&, engine::Changed<Interaction>> buttons,
    engine::ResMut<HudFlags> hud) {
    for (const auto& [button, state] : buttons) {
        // The filter also lets through changes to hovered or none, so the pressed state still has
        // to be tested.
        if (state == Interaction::Pressed) close_window_flag(*hud, button.kind);
    }
}

}  // namespace client
