#pragma once

#include "engine/app/app.h"
#include "engine/ui/components.h"
#include "state/session.h"

namespace client {

// Marks a screen's notice line, which mirrors Session.status.
struct NoticeText {};

// An empty red line as the parent's next child.
void spawn_notice(engine::EntityCommands& parent);

// Every frame: copies Session.status into every notice line whose text differs.
void update_notice(engine::Res<Session> session,
                   engine::Query<engine::Entity, const engine::ui::Text&, engine::With<NoticeText>> lines,
                   engine::Query<engine::ui::Text&, engine::With<NoticeText>> writable);

}  // namespace client
