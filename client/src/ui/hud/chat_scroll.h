#pragma once
// Scrolling the chat log: the wheel over the chat box moves the view while the input is open, the view
// otherwise sticks to the newest line, and a thin bar beside the log shows where the view is.

#include <limits>

#include "engine/app/app.h"
#include "engine/input/input_events.h"
#include "engine/ui/components.h"
#include "ui/hud/chat_log.h"
#include "ui/hud/hud_flags.h"
#include "ui/hud/hud_nodes.h"
#include "ui/widgets/widget_kit.h"

namespace client {

inline constexpr float CHAT_WHEEL_STEP = 48.0f;  // pixels per unit of wheel, lines or pixels alike
inline constexpr float CHAT_THUMB_MIN_HEIGHT = 16.0f;
// The offset of a view pinned to its newest line. The layout clamps an offset to the content it has just
// laid out, so lines that arrive this frame are already in view; the largest offset of the last layout
// would show them one frame late.
inline constexpr float CHAT_SCROLL_END = std::numeric_limits<float>::max();

using ChatBoxPointer = engine::Query<const engine::ui::Interaction&, engine::With<ChatBox>>;
using ChatLogView = engine::Query<engine::Entity, const engine::ui::ComputedNode&,
                                  const engine::ui::ScrollPosition&, engine::With<ChatLogText>>;

// Every frame in the world: consumes the wheel; scrolls (clamped to the content) while the input is open
// and the pointer is over the chat box; keeps the view at its end while pinned; pins it while the input is
// closed.
void chat_scroll_system(engine::MessageReader<engine::MouseWheel> wheel, engine::Res<HudFlags> hud,
                        ChatBoxPointer box, ChatLogView logs,
                        engine::Query<engine::ui::ScrollPosition&, engine::With<ChatLogText>> scrolls,
                        engine::ResMut<ChatPinned> pinned);

// Every frame in the world: the scrollbar shows while the input is open, the pointer is over the chat box
// and the log is more than a pixel taller than its view; its thumb's size and place follow the view.
void chat_scrollbar_system(engine::Res<HudFlags> hud, ChatBoxPointer box, ChatLogView logs,
                           engine::Query<engine::Entity, const engine::ui::Node&,
                                         const engine::ui::ComputedNode&, engine::With<ChatScrollTrack>>
                               tracks,
                           MarkedNodesMut<ChatScrollTrack> writable_tracks,
                           MarkedNodes<ChatScrollThumb> thumbs,
                           MarkedNodesMut<ChatScrollThumb> writable_thumbs);

}  // namespace client
