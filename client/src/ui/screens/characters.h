#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/app/app.h"
#include "engine/ui/components.h"
#include "net/net_client.h"
#include "state/app_state.h"
#include "state/session.h"
#include "ui/hud/hud_flags.h"
#include "ui/widgets/menu_action.h"

namespace client {

// A row of the character list: its index into Session.characters.
struct CharacterRow {
    size_t index = 0;
};
struct CharacterListRoot {};
// The slot-count line (also on the creation screen).
struct CharacterSlotText {};
// The image node that shows the highlighted character's preview.
struct CharPreviewImage {};

inline constexpr size_t NO_SELECTION = SIZE_MAX;
inline constexpr uint32_t UNLIMITED_CHARACTERS = UINT32_MAX;

// "Characters: n/max", or "Characters: n (∞)" without a limit.
std::string slot_line(const Session& session);
// "{name}  [{class}]  Lv {level}".
std::string row_caption(const game::CharacterSummary& character);

// Clears the highlight, asks for the list and builds the screen with an empty list.
void setup_characters(engine::Commands& commands, engine::ResMut<Session> session,
                      engine::ResMut<NetClient> net);

void update_characters(
    engine::Commands& commands, MenuActionQuery buttons,
    engine::Query<const engine::ui::Interaction&, const CharacterRow&,
                  engine::Changed<engine::ui::Interaction>>
        rows,
    engine::Query<engine::Entity, engine::With<CharacterListRoot>> lists,
    engine::Query<engine::Entity, const engine::ui::Text&, engine::With<CharacterSlotText>> slot_texts,
    engine::Query<engine::ui::Text&, engine::With<CharacterSlotText>> writable_slot_texts,
    engine::ResMut<Session> session, engine::ResMut<NetClient> net, engine::ResMut<HudFlags> hud,
    engine::ResMut<engine::NextState<AppState>> next, engine::Local<uint64_t> built_rev);

}  // namespace client
