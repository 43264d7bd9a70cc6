/*
 * Maps each screen state to its fixed name. The switch has no default, so a compiler that warns
 * about unhandled enumerators can point out a newly added state; a value outside the enumerators
 * gives "?".
 */
#include "state/app_state.h"

namespace client {

std::string_view to_text(AppState state) {
    switch (state) {
        case AppState::Intro:
            return "Intro";
        case AppState::JoinServer:
            return "JoinServer";
        case AppState::Login:
            return "Login";
        case AppState::Characters:
            return "Characters";
        case AppState::CreateCharacter:
            return "CreateCharacter";
        case AppState::Settings:
            return "Settings";
        case AppState::Info:
            return "Info";
        case AppState::Accounts:
            return "Accounts";
        case AppState::Game:
            return "Game";
    }
    return "?";
}

}  // namespace client
