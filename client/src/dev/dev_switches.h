#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "proto/client_message.h"
#include "state/app_state.h"
#include "state/session.h"
#include "ui/hud/hud_flags.h"

namespace client {

inline constexpr uint16_t DEFAULT_PORT = 25000;
inline constexpr float MIN_ZOOM = 0.2f;
inline constexpr float MAX_ZOOM = 1.8f;

struct Credentials {
    std::string user;
    std::string password;
    std::string character;  // empty: the first listed one, else "Prof"
    bool operator==(const Credentials&) const = default;
};

// The automatic connection and login, with one-way flags: each is set once its message was handed over.
struct AutoLogin {
    std::string addr;
    std::optional<Credentials> creds;
    bool account_sent = false;
    bool login_sent = false;
    bool create_sent = false;
    bool select_sent = false;
};

// Seconds of frame time after which the process exits; 0 or less: never.
struct QuitAfter {
    float seconds = 0.0f;
};
// Seconds of frame time after which one screenshot is taken; 0 or less: never.
struct ShotAfter {
    float seconds = 0.0f;
};

// "user:password[:character]"; nothing without a colon or with an empty user.
std::optional<Credentials> parse_autologin(std::string_view value);
// The standard text form of a single-precision number, nothing around it.
std::optional<float> parse_f32(std::string_view text);
// A number of seconds; absent or unparsable means 0.
float seconds_switch(const std::optional<std::string>& value);
// The starting camera zoom, clamped; absent, unparsable or not finite means no change.
std::optional<float> zoom_switch(const std::optional<std::string>& value);

// Reads QUORVIK_AUTOLOGIN and QUORVIK_ADDR.
AutoLogin read_auto_login();

// Opens the windows named by QUORVIK_TUNE / QUORVIK_OPEN (given as read) once, on the first frame in Game.
void open_arrival_windows(bool& windows_done, AppState current, const std::optional<std::string>& tune,
                          const std::optional<std::string>& open, HudFlags& hud);

using SendFn = std::function<bool(game::ClientMessage)>;

// One frame of the automatic login. Gives the state move it requests, if any.
std::optional<AppState> auto_login_step(AutoLogin& auto_login, AppState current, bool connected,
                                        Session& session, const SendFn& send);

}  // namespace client
