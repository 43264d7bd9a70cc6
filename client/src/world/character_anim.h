#pragma once
// Character animation: each animated character (player characters, mobs, preview heroes) plays one clip
// at a time, chosen from its situation (attacking, seated, walking, standing with a two-handed weapon,
// standing) and switched with a hard cut. Attacks come from the combat effect requests.
#include <cstdint>
#include <optional>
#include <string_view>

#include "effects/fx_event.h"
#include "engine/anim/animation_graph.h"
#include "engine/anim/animation_player.h"
#include "engine/asset_data/assets.h"
#include "engine/ecs/hierarchy.h"
#include "engine/ecs/message.h"
#include "engine/ecs/query.h"
#include "engine/ecs/system_param.h"
#include "engine/time/time.h"
#include "world/actor_components.h"
#include "world/character_components.h"
#include "world/entity_id.h"

namespace client {

// No other clip is chosen while an attack plays.
inline constexpr float ATTACK_SECONDS = 0.45f;

// The clip slot and state a character without a running attack wants.
struct WantedClip {
    AnimState state = AnimState::Nothing;
    std::optional<engine::AnimationNodeIndex> node;
};
WantedClip wanted_clip(const AnimCtl& ctl, bool seated, bool moving, bool two_handed);

// Finds each character's animation player (once the model has spawned), gives it a graph of the
// character's clips, then every frame plays the clip its situation wants.
void animate_walks(engine::Commands& commands, engine::ResMut<engine::Assets<engine::AnimationGraph>> graphs,
                   engine::Res<engine::Time> time, engine::Query<const engine::Children&> children,
                   engine::Query<engine::AnimationPlayer&> players,
                   engine::Query<engine::Entity, AnimCtl&, const AnimClips&, const Moving&, const Seated*,
                                 engine::Has<TwoHanded>>
                       characters);

// A mob attacker's id: an optional leading plus, then decimal digits that fit 32 bits; nothing otherwise.
std::optional<uint32_t> parse_mob_id(std::string_view text);

// Each attack request makes its attacker's actor attack; other requests and unknown attackers change
// nothing.
void trigger_attack_anims(engine::MessageReader<FxEvent> fx, engine::Query<const EntityId&, AnimCtl&> actors);

}  // namespace client
