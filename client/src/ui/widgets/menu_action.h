#pragma once

#include <cstdint>
#include <vector>

#include "engine/app/app.h"
#include "engine/ui/components.h"

namespace client {

// The role of a front-end menu button; each screen acts on its own values and ignores the others.
enum class MenuAction : uint8_t {
    JoinServer,
    Info,
    Settings,
    Quit,
    Connect,
    LocalServer,
    DefaultServer,
    Back,
    Login,
    CreateAccount,
    EnterWorld,
    NewCharacter,
    DeleteCharacter,
    CreateCharacter,
    Accounts,
    AdminCreateAccount,
    ChangePassword,
    ToggleFullscreen,
    ToggleVsync,
    FrameLimitDown,
    FrameLimitUp,
    ToggleRemember,
};

// Marks the nodes whose background follows their pointer state (button_hover_system).
struct MenuButton {};

using MenuActionQuery = engine::Query<const engine::ui::Interaction&, const MenuAction&,
                                      engine::Changed<engine::ui::Interaction>>;

// The actions of the buttons that became pressed since the calling system last ran, in query order;
// two pressed buttons with the same action give it twice.
std::vector<MenuAction> actions(const MenuActionQuery& buttons);

}  // namespace client
