#pragma once
// The world's actors (player characters, mobs, NPCs, corpses and houses) mirror the stored snapshot: every
// frame in the world, the whole snapshot is compared with what is shown, new ids spawn, known ones take
// their new server position and facing, and ids the snapshot dropped despawn.
#include <cstdint>
#include <optional>
#include <unordered_map>

#include "engine/ecs/query.h"
#include "engine/ecs/system_param.h"
#include "engine/time/time.h"
#include "engine/transform/transform.h"
#include "state/client_state.h"
#include "state/session.h"
#include "world/actor_components.h"
#include "world/character_components.h"
#include "world/entity_id.h"

namespace client {

struct WorldAssets;
struct HeroAssets;

// A hero's clips by animation slot.
AnimClips hero_clips(const HeroAssets& hero);

inline constexpr float CORPSE_SCALE = 0.9f;
// A corpse falls over when a mob vanished from the snapshot within this distance of it in the same frame.
inline constexpr float CORPSE_FALL_DISTANCE = 3.0f;
// The walk flag stays on this long after the server position last changed.
inline constexpr float WALK_HOLD_SECONDS = 0.18f;

// Every actor by its id, with the sync pass that last found the id in the snapshot. Kept from frame to
// frame instead of being rebuilt from the actors each time; each pass first checks that it still names
// exactly the actors there are (leaving the world despawns them all) and rebuilds it when not.
struct ActorIndex {
    struct Slot {
        engine::Entity entity;
        uint64_t seen = 0;
    };
    std::unordered_map<EntityId, Slot> slots;
    uint64_t pass = 0;
};

// Every entity with an EntityId, RenderTarget, YawTarget and transform: the actors. The shared chest has
// no YawTarget, so it is none.
using SyncedActors = engine::Query<engine::Entity, const EntityId&, RenderTarget&, YawTarget&,
                                   const engine::Transform&, Moving*, Seated*>;

// Does nothing until the world's assets exist and a snapshot has arrived. A position or facing that is
// not a finite number keeps the actor's last good target (an actor first seen with such a position waits
// until a good one comes).
void sync_entities(engine::Commands& commands, engine::Res<WorldState> world, engine::Res<Session> session,
                   std::optional<engine::Res<WorldAssets>> assets, engine::Res<engine::Time> time,
                   engine::Local<ActorIndex> index, SyncedActors actors);

}  // namespace client
