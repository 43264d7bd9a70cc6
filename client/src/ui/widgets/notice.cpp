/*
 * Shows the session status on a screen: notice lines start empty, and the update passes set_texts
 * one query to read them and another to write them.
 */
#include "ui/widgets/notice.h"

#include "ui/widgets/theme.h"
#include "ui/widgets/widget_kit.h"

namespace client {

using namespace engine::ui;

void spawn_notice(engine::EntityCommands& parent) {
    parent.spawn_child(Node{}, Text{.text = {}, .font_size = 16.0f, .color = theme::NOTICE}, NoticeText{});
}

void update_notice(engine::Res<Session> session,
                   engine::Query<engine::Entity, const Text&, engine::With<NoticeText>> lines,
                   engine::Query<Text&, engine::With<NoticeText>> writable) {
    set_texts(lines, writable, session->status);
}

}  // namespace client
