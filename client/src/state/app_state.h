#pragma once

#include <cstdint>
#include <string_view>

namespace client {

// The screen state machine. The order matters: a lost connection returns to JoinServer only from Login on.
enum class AppState : uint8_t {
    Intro,
    JoinServer,
    Login,
    Characters,
    CreateCharacter,
    Settings,
    Info,
    Accounts,
    Game,
};

// The variant's name exactly, e.g. "CreateCharacter".
std::string_view to_text(AppState state);

// Where the settings screen goes back to.
struct SettingsReturn {
    AppState state = AppState::Intro;
};

}  // namespace client
