// Replies about the connection, the account, the character list and administration.
#include <fmt/format.h>

#include "config/version.h"
#include "dispatch/apply_message.h"

namespace client {

using game::ServerMessage;

namespace {

// Shared by login and account creation. The move to Characters happens only from Login, so a reply
// handled in another state refreshes the session without changing the screen.
void login_accepted(ApplyContext& c, std::vector<game::CharacterSummary> characters, bool is_admin,
                    uint32_t max_characters) {
    Session& s = c.t.session;
    replace_characters(s, std::move(characters));
    s.is_admin = is_admin;
    s.max_characters = max_characters;
    s.status.clear();
    c.r.touched.session = true;
    if (c.current == AppState::Login) c.r.next_state = AppState::Characters;
}

}  // namespace

void apply(ApplyContext& c, ServerMessage::ConnectOk& m) {
    if (m.protocol_version == game::PROTOCOL_VERSION) {
        c.t.session.account_creation_open = m.account_creation_open;
        c.set_status("Connected.");
        return;
    }
    // The error is stored after disconnect(), so it stands whatever that call does to the field.
    // dispatch_messages has already checked last_error for this call, so a later one reports it.
    c.t.net.disconnect();
    c.t.net.last_error = fmt::format("Version mismatch (server {}, client {}) \u2014 update the client",
                                     m.protocol_version, game::PROTOCOL_VERSION);
    // Drops the rest of the batch: the inbox was emptied before the loop, so those messages are
    // not seen again.
    c.stop = true;
}

void apply(ApplyContext& c, ServerMessage::ConnectFail& m) {
    c.set_status(std::move(m.reason));
}

void apply(ApplyContext& c, ServerMessage::LoginOk& m) {
    login_accepted(c, std::move(m.characters), m.is_admin, m.max_characters);
}

void apply(ApplyContext& c, ServerMessage::LoginFail& m) {
    c.set_status(std::move(m.reason));
}

void apply(ApplyContext& c, ServerMessage::CreateAccountOk& m) {
    login_accepted(c, std::move(m.characters), m.is_admin, m.max_characters);
}

void apply(ApplyContext& c, ServerMessage::CreateAccountFail& m) {
    c.set_status(std::move(m.reason));
}

void apply(ApplyContext& c, ServerMessage::AdminStatus& m) {
    c.t.session.is_admin = m.is_admin;
    c.r.touched.session = true;
    // Losing admin rights also closes the panel; gaining them does not open it.
    if (!m.is_admin) {
        c.t.hud.admin_open = false;
        c.r.touched.hud = true;
    }
}

void apply(ApplyContext& c, ServerMessage::PasswordChangeOk&) {
    c.t.hud.pw_change_open = false;
    c.r.touched.hud = true;
    c.set_status("Password changed.");
    c.notice("Password changed.");
}

void apply(ApplyContext& c, ServerMessage::PasswordChangeFail& m) {
    // Copied here and moved on the next line; in the opposite order the status would get a
    // moved-from string.
    c.set_status(m.reason);
    c.notice(std::move(m.reason));
}

void apply(ApplyContext& c, ServerMessage::AdminAccounts& m) {
    c.t.admin.accounts = std::move(m.accounts);
    // Rises with each list received, even one equal to the last.
    ++c.t.admin.rev;
    c.r.touched.admin = true;
}

void apply(ApplyContext& c, ServerMessage::AdminActionFail& m) {
    c.set_status(m.reason);
    c.notice(std::move(m.reason));
}

// Unlike login_accepted, this leaves is_admin, the status text and the app state alone, and it
// also replaces the unlocked classes.
void apply(ApplyContext& c, ServerMessage::CharacterList& m) {
    Session& s = c.t.session;
    replace_characters(s, std::move(m.characters));
    s.max_characters = m.max_characters;
    s.unlocked_classes = std::move(m.unlocked_classes);
    c.r.touched.session = true;
}

void apply(ApplyContext& c, ServerMessage::CreateCharacterOk&) {
    c.set_status("");
    // Only a player still on the creation screen is taken back to the list.
    if (c.current == AppState::CreateCharacter) c.r.next_state = AppState::Characters;
}

void apply(ApplyContext& c, ServerMessage::CreateCharacterFail& m) {
    c.set_status(std::move(m.reason));
}

void apply(ApplyContext& c, ServerMessage::SelectCharacterOk&) {
    // Enters the game only from the character list; a reply handled in another state has no
    // effect.
    if (c.current == AppState::Characters) c.r.next_state = AppState::Game;
}

void apply(ApplyContext& c, ServerMessage::SelectCharacterFail& m) {
    c.set_status(std::move(m.reason));
}

void apply(ApplyContext& c, ServerMessage::DeleteCharacterOk&) {
    // Only the status changes here; the session's character list stays as it was until a reply
    // that carries a new one.
    c.set_status("Character deleted");
}

void apply(ApplyContext& c, ServerMessage::DeleteCharacterFail& m) {
    c.set_status(std::move(m.reason));
}

}  // namespace client
