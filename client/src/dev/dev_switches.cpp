/*
 * Parses the developer switches into typed values and carries the automatic login from the intro
 * to a selected character. read_auto_login builds the AutoLogin state once; auto_login_step is
 * then called each frame with the current state and does whatever is possible at that moment. A
 * flag in AutoLogin takes the result of send, so a message that was not handed over is tried again
 * on a later frame while its conditions hold.
 */
#include "dev/dev_switches.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include <fmt/format.h>

#include "app/env.h"

namespace client {

// Splits at the first two colons: "u:p:c:d" gives user "u", password "p" and character "c:d". A
// password therefore cannot contain a colon, though a character name can. "u:" is accepted with an
// empty password.
std::optional<Credentials> parse_autologin(std::string_view value) {
    const size_t first = value.find(':');
    if (first == std::string_view::npos || first == 0) return std::nullopt;
    Credentials c;
    c.user = value.substr(0, first);
    const std::string_view rest = value.substr(first + 1);
    const size_t second = rest.find(':');
    if (second == std::string_view::npos) {
        c.password = rest;
    } else {
        c.password = rest.substr(0, second);
        c.character = rest.substr(second + 1);
    }
    return c;
}

// A plus in front of another sign is left in place, so "+-1" fails in from_chars instead of being
// read as -1.
std::optional<float> parse_f32(std::string_view text) {
    // from_chars takes no leading plus; the standard form does.
    if (text.size() > 1 && text[0] == '+' && text[1] != '-' && text[1] != '+') text.remove_prefix(1);
    // from_chars also accepts the "nan(...)" form, which the parenthesis test keeps out.
    if (text.empty() || text.find('(') != std::string_view::npos) return std::nullopt;
    float value = 0.0f;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end check refuses trailing text: "1.5s" stops at the "s" and gives nothing. A number
    // outside the float range, such as "1e99", is refused through ec.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

float seconds_switch(const std::optional<std::string>& value) {
    if (!value) return 0.0f;
    return parse_f32(*value).value_or(0.0f);
}

std::optional<float> zoom_switch(const std::optional<std::string>& value) {
    if (!value) return std::nullopt;
    const auto zoom = parse_f32(*value);
    // NaN would survive the clamp and poison the camera.
    if (!zoom || !std::isfinite(*zoom)) return std::nullopt;
    // With the current limits "5" becomes 1.8 and "-1" becomes 0.2.
    return std::clamp(*zoom, MIN_ZOOM, MAX_ZOOM);
}

AutoLogin read_auto_login() {
    AutoLogin a;
    if (auto v = env_var("QUORVIK_AUTOLOGIN")) a.creds = parse_autologin(*v);
    a.addr = env_var("QUORVIK_ADDR").value_or(fmt::format("127.0.0.1:{}", DEFAULT_PORT));
    return a;
}

void open_arrival_windows(bool& windows_done, AppState current, const std::optional<std::string>& tune,
                          const std::optional<std::string>& open, HudFlags& hud) {
    if (windows_done || current != AppState::Game) return;
    if (tune) hud.tune_open = true;
    if (open) {
        std::string_view rest = *open;
        // Runs at least once, so a value without a comma is handled as a single name. Names are
        // trimmed and case-sensitive: " admin ,player" opens two windows, "Admin" opens none.
        while (true) {
            const size_t comma = rest.find(',');
            std::string_view window = rest.substr(0, comma);
            const auto first = window.find_first_not_of(" \t\r\n");
            window = first == std::string_view::npos ? std::string_view{} : window.substr(first);
            // For a blank name find_last_not_of gives npos, and npos + 1 wraps to 0, which leaves
            // the view empty.
            window = window.substr(0, window.find_last_not_of(" \t\r\n") + 1);
            if (window == "admin") hud.admin_open = true;
            if (window == "inventory") hud.inventory_open = true;
            if (window == "player") hud.player_open = true;
            if (comma == std::string_view::npos) break;
            rest.remove_prefix(comma + 1);
        }
    }
    // Set even when no name matched, so a window the player closes later is not opened again.
    if (tune || open) windows_done = true;
}

std::optional<AppState> auto_login_step(AutoLogin& a, AppState current, bool connected, Session& session,
                                        const SendFn& send) {
    if (!a.creds) return std::nullopt;
    const Credentials& c = *a.creds;
    // Intro and JoinServer are the states that request a move here; leaving Login for Characters
    // has to come from elsewhere.
    std::optional<AppState> next;
    if (current == AppState::Intro) {
        next = AppState::JoinServer;
    } else if (current == AppState::JoinServer) {
        if (connected) next = AppState::Login;
    } else if (current == AppState::Login) {
        if (!a.account_sent && connected)
            a.account_sent = send(game::ClientMessage::CreateAccount{c.user, c.password});
    }
    // A refused account creation only sets the status line; the login goes ahead regardless.
    if (!a.login_sent && a.account_sent && connected) {
        session.account = c.user;
        a.login_sent = send(game::ClientMessage::Login{c.user, c.password});
    }
    if (current == AppState::Characters && a.login_sent) {
        // A non-empty list without a configured name always yields a match below. Creation is thus
        // reached when the configured character is missing or the list is empty; with an empty
        // list and no name, "Prof" is created first and selected on a later frame, once the list
        // contains it.
        std::string name = !c.character.empty()          ? c.character
                           : !session.characters.empty() ? session.characters.front().name
                                                         : std::string("Prof");
        const auto it = std::find_if(session.characters.begin(), session.characters.end(),
                                     [&](const game::CharacterSummary& s) { return s.name == name; });
        if (it != session.characters.end()) {
            // The list still holds the name on the following frames, so without this flag the
            // selection would be sent again each frame.
            if (!a.select_sent) {
                session.character = name;
                session.selected = static_cast<size_t>(it - session.characters.begin());
                a.select_sent = send(game::ClientMessage::SelectCharacter{name});
            }
        } else if (!a.create_sent && session.characters.size() < session.max_characters) {
            a.create_sent = send(game::ClientMessage::CreateCharacter{name, "Warrior"});
        }
    }
    return next;
}

}  // namespace client
