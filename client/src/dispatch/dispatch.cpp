/*
 * Applies one frame's server traffic to the client state gathered in DispatchTargets. A pending
 * connection error is taken first and ends the call; otherwise the inbox is emptied into a batch
 * and std::visit picks the apply overload for each message's type. Handlers write the targets
 * directly, mark them in Touched, and may request a next state or set stop.
 */
#include "dispatch/dispatch.h"

#include <ctime>
#include <utility>
#include <variant>

#include <fmt/format.h>

#include "dispatch/apply_message.h"

namespace client {
namespace {

int64_t unix_now() {
    const std::time_t now = std::time(nullptr);
    return now < 0 ? 0 : static_cast<int64_t>(now);
}

void disconnected(DispatchTargets& t, DispatchResult& r, AppState current, const std::string& error) {
    // Compares by enumerator order: a state ranked before Login stays where it is.
    if (current >= AppState::Login) r.next_state = AppState::JoinServer;
    t.session.status = fmt::format("Disconnected: {}", error);
    t.session.is_admin = false;
    t.session.account_creation_open = false;
    t.hud.admin_open = false;
    t.focus.entity.reset();
    r.touched.session = r.touched.hud = r.touched.focus = true;
}

}  // namespace

void ApplyContext::set_status(std::string text) {
    t.session.status = std::move(text);
    r.touched.session = true;
}

void ApplyContext::notice(std::string text) {
    push_private(t.chat, t.extras, std::move(text));
    r.touched.chat = r.touched.extras = true;
}

void push_private(ChatLog& chat, ChatExtras& extras, std::string text) {
    game::ChatEntry line{"[SERVER]", std::move(text), unix_now()};
    extras.lines.push_back(line);
    trim_to_newest(extras.lines, CHAT_BACKLOG_LIMIT);
    chat.lines.push_back(std::move(line));
    trim_to_newest(chat.lines, CHAT_BACKLOG_LIMIT);
}

DispatchResult dispatch_messages(DispatchTargets& t, AppState current) {
    DispatchResult r;
    // The exchange clears the error, so it is handled once; the inbox is left for a later call.
    if (auto error = std::exchange(t.net.last_error, std::nullopt)) {
        disconnected(t, r, current, *error);
        return r;
    }
    std::vector<game::ServerMessage> batch = std::exchange(t.net.inbox, {});
    // current stays fixed for the whole batch, even after a handler has requested another state.
    ApplyContext context{t, r, current};
    for (auto& message : batch) {
        std::visit([&context](auto& m) { apply(context, m); }, message.value);
        if (context.stop) break;
    }
    return r;
}

}  // namespace client
