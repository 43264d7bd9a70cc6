#pragma once
// The two floating elements that follow the pointer in the world: the tooltip of whatever source it rests
// on, and the icon of the item being dragged.

#include <optional>
#include <string>

#include "engine/app/app.h"
#include "engine/assets/asset_server.h"
#include "engine/input/button_input.h"
#include "engine/input/input_events.h"
#include "engine/input/key_code.h"
#include "engine/ui/components.h"
#include "ui/hud/held_item.h"
#include "ui/hud/hud_nodes.h"
#include "ui/hud/item_slots.h"

namespace client {

inline constexpr float TOOLTIP_OFFSET = 14.0f;
inline constexpr float HELD_ICON_OFFSET = 6.0f;

// The tooltip of an item source: the item's tooltip (with its detail lines while `detail`), then `extra`
// on a line of its own; none when the item table does not know the item.
std::optional<std::string> item_tooltip(const TooltipItem& source, bool detail);

// Every frame: while nothing is held and the pointer rests on a tooltip source inside the window, the
// panel shows its text 14 px below and right of the pointer (Tab adds an item's detail lines); otherwise
// the panel is hidden.
void tooltip_system(
    engine::Query<const engine::ui::Interaction&, const TooltipItem&> item_sources,
    engine::Query<const engine::ui::Interaction&, const TooltipText&, engine::Without<TooltipItem>>
        text_sources,
    engine::Res<HeldItem> held, engine::Res<engine::ButtonInput<engine::KeyCode>> keys,
    engine::Res<engine::CursorState> cursor,
    engine::Query<engine::Entity, const engine::ui::Node&, engine::With<TooltipRoot>> roots,
    engine::Query<engine::ui::Node&, engine::With<TooltipRoot>> writable_roots,
    engine::Query<engine::Entity, const engine::ui::Text&, engine::With<TooltipBox>> boxes,
    engine::Query<engine::ui::Text&, engine::With<TooltipBox>> writable_boxes);

// Every frame with the cursor inside the window: the held icon sits 6 px below and right of it.
void held_item_follow(
    engine::Res<engine::CursorState> cursor,
    engine::Query<engine::Entity, const engine::ui::Node&, engine::With<HeldItemVisual>> icons,
    engine::Query<engine::ui::Node&, engine::With<HeldItemVisual>> writable);

// Every frame: the held icon shows while something is held, with the held item's icon; the image is
// loaded again only when another item is taken up.
void held_item_visual(
    engine::Res<HeldItem> held, engine::ResMut<engine::AssetServer> server,
    engine::Query<engine::Entity, const engine::ui::Node&, engine::With<HeldItemVisual>> icons,
    engine::Query<engine::ui::Node&, engine::With<HeldItemVisual>> writable_nodes,
    engine::Query<engine::ui::UiImage&, engine::With<HeldItemVisual>> writable_images,
    engine::Local<std::optional<std::string>> shown);

}  // namespace client
