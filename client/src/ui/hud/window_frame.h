#pragma once
// The frame every in-game window shares: a bordered panel with a title bar that drags it, a close button
// and an empty content node that the window's owner fills. Where the player last dragged each kind of
// window is remembered for the rest of the run.

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string_view>

#include <glm/vec2.hpp>

#include "engine/app/app.h"
#include "engine/input/button_input.h"
#include "engine/input/input_events.h"
#include "engine/ui/components.h"
#include "ui/hud/hud_flags.h"

namespace client {

enum class WindowKind : uint8_t { Inventory, Player, Vendor, Admin, TradeChest, Corpse, HouseChest, Tune };
inline constexpr size_t WINDOW_KIND_COUNT = 8;

// Where each kind of window opens until the player drags one, by kind.
inline constexpr std::array<float, WINDOW_KIND_COUNT> WINDOW_DEFAULT_LEFT{60,  320, 620, 320,
                                                                          620, 900, 900, 960};
inline constexpr std::array<float, WINDOW_KIND_COUNT> WINDOW_DEFAULT_TOP{60, 60, 60, 160, 330, 330, 60, 160};

// On a window's root node.
struct GameWindow {
    engine::Entity content;  // the node the window's owner fills
    WindowKind kind = WindowKind::Inventory;
};

// On a title bar: the window root it moves.
struct DragHandle {
    engine::Entity window;
};

struct WindowCloseButton {
    WindowKind kind = WindowKind::Inventory;
};

// Where the player last dragged each kind of window (left, top); never cleared.
struct WindowPositions {
    std::map<WindowKind, glm::vec2> by_kind;
};

// The window being dragged, with the cursor's offset from its top-left corner when the drag began.
struct Dragging {
    struct Drag {
        engine::Entity window;
        glm::vec2 grab{0.0f};
    };
    std::optional<Drag> drag;
};

// Where a window of the kind opens: where it was last dragged to, else its default place.
glm::vec2 window_position(const WindowPositions& positions, WindowKind kind);

// Spawns a window frame at (left, top), `width` wide, and returns its root. Its content node is empty.
engine::Entity spawn_window(engine::Commands& commands, WindowKind kind, std::string_view title, float width,
                            float left, float top);

// Every frame: a pressed title bar starts a drag; while the left button is held the window follows the
// cursor and its kind's position is remembered; the drag ends on a frame with the button up and the
// cursor inside the game window. Nothing happens on a frame the cursor is outside.
void window_drag_system(engine::Query<const DragHandle&, const engine::ui::Interaction&> handles,
                        engine::Query<const GameWindow&, const engine::ui::Node&> windows,
                        engine::Query<engine::ui::Node&, engine::With<GameWindow>> movable,
                        engine::Res<engine::CursorState> cursor,
                        engine::Res<engine::ButtonInput<engine::MouseButton>> mouse,
                        engine::ResMut<Dragging> dragging, engine::ResMut<WindowPositions> positions);

// Every frame: a newly pressed close button clears its window's flag; the window's owner removes it.
void window_close_system(engine::Query<const WindowCloseButton&, const engine::ui::Interaction&,
                                       engine::Changed<engine::ui::Interaction>>
                             buttons,
                         engine::ResMut<HudFlags> hud);

}  // namespace client
