#pragma once
// The components that tie an animated character model (a player character, a mob, a preview hero) to the
// gear attachment and the character animation. Whoever creates the model inserts them; both of those
// systems read and write them.
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/anim/animation_graph.h"
#include "engine/asset_data/animation_clip.h"
#include "engine/asset_data/handle.h"
#include "engine/ecs/entity.h"
#include "equipment/equipment_map.h"

namespace client {

// Per-character state of the gear attachment: the anchor bones found in the model (by their static
// names), the item shown per slot (static slot key; an empty name or no entry is nothing), and whether
// the model has been searched. Inserted empty.
struct GearAttach {
    std::map<std::string_view, engine::Entity> anchors;
    std::map<std::string_view, std::string> shown;
    bool walked = false;
};

// The equipment of a preview hero, set by its screen; it takes the place of the snapshot's.
struct PreviewEquipment {
    game::EquipmentMap equipment;
};

// The character holds a two-handed main-hand item.
struct TwoHanded {};

// The clip slots of a character and what each is played for.
enum AnimSlot : std::size_t {
    ANIM_WALK = 0,    // also the fallback of every slot whose clip is missing
    ANIM_ATTACK = 1,  // the attack without TwoHanded
    ANIM_IDLE = 2,    // standing; fallback of the seated and two-handed idle slots
    ANIM_SEATED = 3,
    ANIM_TWO_HANDED_ATTACK = 4,  // falls back to ANIM_ATTACK
    ANIM_TWO_HANDED_IDLE = 5,
};
inline constexpr std::size_t ANIM_SLOT_COUNT = 6;

// A character's clips by slot; an invalid handle is a slot without a clip.
struct AnimClips {
    std::array<engine::Handle<engine::AnimationClip>, ANIM_SLOT_COUNT> slots;
};

// What a character's animation is playing.
enum class AnimState : std::uint8_t {
    Nothing = 0,  // nothing chosen yet
    Idle = 1,
    TwoHandedIdle = 2,
    Walk = 3,
    Attack = 4,
    Seated = 5,
};

// Per-character playback state; the default is the initial state.
struct AnimCtl {
    std::array<std::optional<engine::AnimationNodeIndex>, ANIM_SLOT_COUNT> nodes;  // none until the graph
    std::optional<engine::Entity> player;  // the model's entity with the animation player, once found
    float attack_until = 0.0f;             // frame-clock seconds at which the attack clip ends
    bool attack = false;                   // an attack was requested and has not started yet
    AnimState state = AnimState::Nothing;
};

}  // namespace client
