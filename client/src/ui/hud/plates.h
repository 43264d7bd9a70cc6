#pragma once
// The player plate (name and level, health, experience, the food buff and the campfire) and the target
// plate (what is targeted and, for the living, its health), rewritten from the world snapshot every frame.

#include <optional>
#include <string>

#include "engine/app/app.h"
#include "engine/ui/components.h"
#include "proto/records.h"
#include "state/client_state.h"
#include "state/session.h"
#include "ui/widgets/widget_kit.h"

namespace client {

struct PlayerPlateText {};
struct PlayerHpBar {};
struct PlayerXpBar {};
struct BuffIconBread {};
struct PlayerBuffText {};
struct BuffIconCampfire {};
struct TargetPlate {};
struct TargetPlateText {};
struct TargetHpBarBg {};
struct TargetHpBar {};

struct PlayerPlateView {
    std::string caption;    // "Ann [3]"
    std::string buff_text;  // the food buff's whole seconds left, rounded up ("13s"), or empty
    float health_percent = 0.0f;
    float xp_percent = 0.0f;
    bool fed = false;  // a food buff is running
    bool near_campfire = false;
};

// What the player plate shows of the character at the wall-clock time `now` (UNIX seconds).
PlayerPlateView player_plate_view(const game::CharacterSnapshot& character, double now);

struct TargetPlateView {
    std::string caption;
    float health_percent = 0.0f;
    bool health_bar = true;  // resource nodes and corpses have none
};

// What the target plate shows; nothing for no target, an id that does not parse, or a target the
// snapshot (or, for a resource node, the map) does not hold.
std::optional<TargetPlateView> target_plate_view(const game::WorldSnapshot& world,
                                                 const CurrentTarget& target);

// A character as plates and labels name it: "Ann [3]".
std::string name_and_level(const std::string& name, uint32_t level);

// Health as a bar width: 0 to 100 percent, 0 when the maximum is below 1.
float health_percent(int32_t health, int32_t max_health);

// Every frame: the local character's plate from the snapshot; nothing before it holds the character.
void update_player_plate(engine::Res<WorldState> world, engine::Res<Session> session,
                         MarkedTexts<PlayerPlateText> captions,
                         MarkedTextsMut<PlayerPlateText> caption_writable,
                         MarkedTexts<PlayerBuffText> buff_texts, MarkedTextsMut<PlayerBuffText> buff_writable,
                         MarkedNodes<PlayerHpBar> hp_bars, MarkedNodesMut<PlayerHpBar> hp_writable,
                         MarkedNodes<PlayerXpBar> xp_bars, MarkedNodesMut<PlayerXpBar> xp_writable,
                         MarkedNodes<BuffIconBread> bread_icons, MarkedNodesMut<BuffIconBread> bread_writable,
                         MarkedNodes<BuffIconCampfire> fire_icons,
                         MarkedNodesMut<BuffIconCampfire> fire_writable);

// Every frame: the target plate shows the current target, or hides while there is none to show.
void update_target_plate(engine::Res<WorldState> world, engine::Res<CurrentTarget> target,
                         MarkedNodes<TargetPlate> plates, MarkedNodesMut<TargetPlate> plate_writable,
                         MarkedTexts<TargetPlateText> captions,
                         MarkedTextsMut<TargetPlateText> caption_writable, MarkedNodes<TargetHpBarBg> tracks,
                         MarkedNodesMut<TargetHpBarBg> track_writable, MarkedNodes<TargetHpBar> bars,
                         MarkedNodesMut<TargetHpBar> bar_writable);

}  // namespace client
