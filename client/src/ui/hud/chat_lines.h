#pragma once
// The chat box's lines: one text node per entry of the chat log's newest 100, rebuilt whenever the log
// changes. The lines the client keeps for itself (private lines and "[SERVER]" notices) stand out in
// their own colour.

#include <string>

#include "engine/app/app.h"
#include "engine/ui/components.h"
#include "proto/records.h"
#include "ui/hud/chat_log.h"
#include "ui/hud/hud_nodes.h"
#include "ui/widgets/theme.h"

namespace client {

struct ChatLine {};  // one line of the chat box

inline constexpr float CHAT_LINE_FONT_SIZE = 13.0f;
inline constexpr engine::ui::Color CHAT_PUBLIC_COLOR = theme::text(0.9f);
inline constexpr engine::ui::Color CHAT_PRIVATE_COLOR{0.82f, 0.62f, 1.0f, 0.95f};

// "sender: text".
std::string chat_line_text(const game::ChatEntry& entry);

// Every frame in the world, when the chat log changed: the old lines go, and the newest 100 entries come
// back as lines, oldest first. A line that is also among the extras is private.
void update_chat_log(engine::Commands& commands, engine::Res<ChatLog> chat, engine::Res<ChatExtras> extras,
                     engine::Query<engine::Entity, engine::With<ChatLogText>> logs,
                     engine::Query<engine::Entity, engine::With<ChatLine>> lines);

}  // namespace client
