#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/app/app.h"
#include "engine/ui/components.h"
#include "net/net_client.h"
#include "state/app_state.h"
#include "state/session.h"
#include "ui/screens/characters.h"
#include "ui/widgets/menu_action.h"
#include "ui/widgets/text_field.h"

namespace client {

// A class button of the creation screen.
struct ClassButton {
    std::string_view class_name;
};
struct CharNameField {};
struct ClassHintText {};

// The classes offered, in order, with the building a server needs before it unlocks them (none for the
// first).
struct ClassChoice {
    std::string_view name;
    std::string_view building;
};
inline constexpr ClassChoice CLASS_CHOICES[] = {{"Warrior", ""}, {"Rogue", "Tavern"}, {"Priest", "Chapel"}};

// "Rogue" and "Priest" only when the server lists them; every other name counts as the always-open Warrior.
bool class_unlocked(std::string_view class_name, const std::vector<std::string>& unlocked);

// "Locked — needs a {building} on this server" for a locked Rogue or Priest, else empty.
std::string class_hint(std::string_view class_name, const std::vector<std::string>& unlocked);

void setup_create_character(engine::Commands& commands);

void update_create_character(
    MenuActionQuery buttons,
    engine::Query<const engine::ui::Interaction&, const ClassButton&, engine::ui::BackgroundColor&>
        class_buttons,
    engine::Query<const TextField&, engine::With<CharNameField>> name_fields,
    engine::Query<engine::Entity, const engine::ui::Text&, engine::With<CharacterSlotText>> slot_texts,
    engine::Query<engine::ui::Text&, engine::With<CharacterSlotText>> writable_slot_texts,
    engine::Query<engine::Entity, const engine::ui::Text&, engine::With<ClassHintText>> hints,
    engine::Query<engine::ui::Text&, engine::With<ClassHintText>> writable_hints,
    engine::ResMut<Session> session, engine::ResMut<NetClient> net,
    engine::ResMut<engine::NextState<AppState>> next);

}  // namespace client
