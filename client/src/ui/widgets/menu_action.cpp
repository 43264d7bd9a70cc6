/*
 * Copies the actions of pressed buttons into a list; the query's change filter keeps a held button
 * from repeating.
 */
#include "ui/widgets/menu_action.h"

namespace client {

std::vector<MenuAction> actions(const MenuActionQuery& buttons) {
    std::vector<MenuAction> pressed;
    for (const auto& [state, action] : buttons)
        if (state == engine::ui::Interaction::Pressed) pressed.push_back(action);
    return pressed;
}

}  // namespace client
