#include "world/sync_entities.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "engine/scene/scene_spawner.h"
#include "engine/transform/visibility.h"
#include "items/house_rules.h"
#include "map/island_map.h"
#include "world/character_components.h"
#include "world/corpses.h"
#include "world/game_entity.h"
#include "world/world_assets.h"
#include "world/yaw.h"

namespace client {

namespace {

using engine::Entity;
using engine::Handle;
using engine::Scene;

constexpr float HALF_PI = std::numbers::pi_v<float> * 0.5f;
// Every actor model, with what it holds, fits in this sphere around its feet, and its shadow falls within
// the reach beyond it, with room to spare: off the screen, an actor is neither animated nor has its bones
// placed, and it is drawn again from the frame after its sphere comes into view.
constexpr float ACTOR_CULL_RADIUS = 4.0f;
constexpr float ACTOR_SHADOW_REACH = 8.0f;
// Below this squared step the server position counts as unchanged (a thousandth of a unit).
constexpr float UNCHANGED_STEP_SQ = 0.000001f;
// While the drawn position is farther than this (squared) from the target, the actor still walks.
constexpr float STILL_GLIDING_SQ = 0.004f;

// The ground point of a map position, or nothing for a position that is not finite.
std::optional<glm::vec3> ground_point(game::Vec2 at) {
    if (!std::isfinite(at.x) || !std::isfinite(at.y)) return std::nullopt;
    return glm::vec3(at.x, game::ground_height(at.x, at.y), at.y);
}

float distance_sq(glm::vec3 a, glm::vec3 b) {
    const glm::vec3 d = a - b;
    return glm::dot(d, d);
}

// What a new actor is drawn with; chosen once, at its spawn.
struct ActorModel {
    Handle<Scene> scene;
    std::optional<AnimClips> clips;
};

// Walk, attack, idle, and idle again for the seated slot; mobs have no two-handed clips.
AnimClips mob_clips(const MobClips& clips) {
    AnimClips out;
    out.slots[ANIM_WALK] = clips[0];
    out.slots[ANIM_ATTACK] = clips[1];
    out.slots[ANIM_IDLE] = clips[2];
    out.slots[ANIM_SEATED] = clips[2];
    return out;
}

std::size_t mob_kind_index(game::MobKind kind) {
    const auto k = static_cast<std::size_t>(kind);
    return k < game::MOB_KIND_COUNT ? k : 0;
}

Handle<Scene> npc_scene(const WorldAssets& assets, const std::string& id) {
    if (id == "zimmermann") return assets.zimmermann_scene;
    const auto found = assets.npc_scenes.find(id);
    return found == assets.npc_scenes.end() ? assets.vendor_scene : found->second;
}

Handle<Scene> house_scene(const WorldAssets& assets, game::HouseKind kind) {
    switch (kind) {
        case game::HouseKind::Chapel:
            return assets.chapel_scene;
        case game::HouseKind::Tavern:
            return assets.tavern_scene;
        default:
            return assets.house_small_scene;
    }
}

// The index names exactly the actors there are: as many, and each one alive with its components.
bool index_matches(const ActorIndex& index, const SyncedActors& actors) {
    if (actors.count() != index.slots.size()) return false;
    for (const auto& [id, slot] : index.slots) {
        if (!actors.contains(slot.entity)) return false;
    }
    return true;
}

void rebuild_index(engine::Commands& commands, ActorIndex& index, const SyncedActors& actors) {
    index.slots.clear();
    for (auto [entity, id, target, yaw, transform, moving, seated] : actors) {
        // An id names one actor; a second one could never be updated or removed.
        if (!index.slots.try_emplace(id, ActorIndex::Slot{entity, 0}).second)
            commands.entity(entity).despawn();
    }
}

// One run over the snapshot.
struct SyncPass {
    engine::Commands& commands;
    const WorldAssets& assets;
    const Session& session;
    ActorIndex& index;
    SyncedActors& actors;
    float dt;
    std::optional<std::vector<glm::vec3>> vanished_mobs;  // found when a new corpse first needs them

    // The slot of an actor already handled in this pass or standing in the world, marked as seen.
    ActorIndex::Slot* known(const EntityId& id) {
        const auto found = index.slots.find(id);
        if (found == index.slots.end()) return nullptr;
        ActorIndex::Slot& slot = found->second;
        if (slot.seen != index.pass && !actors.contains(slot.entity)) return nullptr;
        slot.seen = index.pass;
        return &slot;
    }

    void update(Entity entity, game::Vec2 at, float facing, std::optional<bool> seated) {
        auto actor = actors.get(entity);
        if (!actor) return;
        auto& [e, id, target, yaw, transform, moving, seat] = *actor;
        // Most frames bring no new snapshot: the ground under an unchanged position is known already.
        const bool same_place = at.x == target.position.x && at.y == target.position.z;
        const std::optional<glm::vec3> position = same_place ? target.position : ground_point(at);
        if (moving) {
            if (position && distance_sq(*position, target.position) > UNCHANGED_STEP_SQ) {
                moving->timer = 0.0f;
                moving->moving = true;
            } else {
                moving->timer += dt;
                moving->moving = moving->timer < WALK_HOLD_SECONDS ||
                                 distance_sq(target.position, transform.translation) > STILL_GLIDING_SQ;
            }
        }
        if (seated && seat) seat->value = *seated;
        if (position) target.position = *position;
        if (std::isfinite(facing)) yaw.value = facing;
    }

    template <class MakeModel>
    void upsert(EntityId&& id, game::Vec2 at, float facing, std::optional<bool> seated,
                MakeModel&& make_model) {
        if (const ActorIndex::Slot* slot = known(id)) {
            update(slot->entity, at, facing, seated);
            return;
        }
        const std::optional<glm::vec3> position = ground_point(at);
        if (!position) return;
        spawn(std::move(id), *position, std::isfinite(facing) ? facing : 0.0f, make_model(), seated);
    }

    void spawn(EntityId&& id, glm::vec3 position, float yaw, ActorModel model, std::optional<bool> seated) {
        engine::Transform transform = engine::Transform::from_translation(position);
        transform.rotation = yaw_rotation(yaw);
        auto spawned = commands.spawn(id, RenderTarget{position}, YawTarget{yaw}, GameEntity{},
                                      engine::SceneRoot{std::move(model.scene)}, transform,
                                      engine::Visibility::Inherited,
                                      engine::SubtreeCulling{ACTOR_CULL_RADIUS, ACTOR_SHADOW_REACH});
        if (model.clips) spawned.insert(std::move(*model.clips), AnimCtl{}, Moving{});
        if (seated) spawned.insert(Seated{*seated});
        if (const auto* player = std::get_if<EntityId::Player>(&id.value)) {
            spawned.insert(GearAttach{});
            if (player->key == session.char_key()) spawned.insert(LocalPlayer{});
        }
        index.slots.insert_or_assign(std::move(id), ActorIndex::Slot{spawned.id(), index.pass});
    }

    // Mobs known before this pass whose ids this pass has not met: those that vanished in this frame.
    const std::vector<glm::vec3>& vanished() {
        if (vanished_mobs) return *vanished_mobs;
        vanished_mobs.emplace();
        for (const auto& [id, slot] : index.slots) {
            if (slot.seen == index.pass || !std::holds_alternative<EntityId::Mob>(id.value)) continue;
            if (auto actor = actors.get(slot.entity)) {
                const auto& [e, mob_id, target, yaw, transform, moving, seated] = *actor;
                vanished_mobs->push_back(transform.translation);
            }
        }
        return *vanished_mobs;
    }

    void corpse(uint32_t corpse_id, const game::CorpseSnapshot& corpse) {
        EntityId id{EntityId::Corpse{corpse_id}};
        if (known(id)) return;  // a corpse never moves
        const std::optional<glm::vec3> position = ground_point(corpse.position);
        if (!position) return;
        const float yaw = static_cast<float>(corpse_id & 3u) * HALF_PI;
        bool falls = false;
        for (const glm::vec3 mob : vanished()) {
            falls = falls || distance_sq(mob, *position) < CORPSE_FALL_DISTANCE * CORPSE_FALL_DISTANCE;
        }
        // Upright when it is about to fall, else already on its back.
        engine::Transform transform = engine::Transform::from_translation(*position);
        transform.rotation = corpse_rotation(yaw, falls ? 0.0f : 1.0f);
        transform.scale = glm::vec3(CORPSE_SCALE);
        auto spawned = commands.spawn(id, RenderTarget{*position}, YawTarget{yaw}, GameEntity{},
                                      CorpseGround{position->y},
                                      engine::SceneRoot{assets.mob_scenes[mob_kind_index(corpse.kind)]},
                                      transform, engine::Visibility::Inherited);
        if (falls) spawned.insert(CorpseTumble{});
        index.slots.insert_or_assign(std::move(id), ActorIndex::Slot{spawned.id(), index.pass});
    }

    void house(const game::HouseSnapshot& house) {
        EntityId id{EntityId::House{house.tx, house.ty}};
        if (known(id)) return;  // placed once: a later kind or facing under the same tile changes nothing
        const game::Footprint fp = game::house_footprint_of(house.kind, house.facing, house.tx, house.ty);
        const float x = static_cast<float>(fp.x) + static_cast<float>(fp.w) * 0.5f;
        const float z = static_cast<float>(fp.y) + static_cast<float>(fp.h) * 0.5f;
        const float yaw = house.facing == game::HouseFacing::East ? HALF_PI : 0.0f;
        spawn(std::move(id), glm::vec3(x, game::ground_height(x, z), z), yaw,
              ActorModel{house_scene(assets, house.kind), std::nullopt}, std::nullopt);
    }

    void despawn_unseen() {
        std::erase_if(index.slots, [&](const auto& entry) {
            if (entry.second.seen == index.pass) return false;
            commands.entity(entry.second.entity).despawn();
            return true;
        });
    }
};

}  // namespace

AnimClips hero_clips(const HeroAssets& hero) {
    AnimClips clips;
    for (std::size_t slot = 0; slot < ANIM_SLOT_COUNT; ++slot) clips.slots[slot] = hero.clips[slot];
    return clips;
}

void sync_entities(engine::Commands& commands, engine::Res<WorldState> world, engine::Res<Session> session,
                   std::optional<engine::Res<WorldAssets>> assets, engine::Res<engine::Time> time,
                   engine::Local<ActorIndex> index, SyncedActors actors) {
    if (!assets || !world->received) return;
    if (!index_matches(*index, actors)) rebuild_index(commands, *index, actors);
    ++index->pass;
    SyncPass pass{commands, **assets, *session, *index, actors, time->delta, std::nullopt};
    const game::WorldSnapshot& snapshot = world->snapshot;

    for (const auto& [key, character] : snapshot.characters) {
        pass.upsert(EntityId{EntityId::Player{key}}, character.position, character.facing, character.seated,
                    [&] {
                        const HeroAssets hero = (*assets)->hero_for(character.class_);
                        return ActorModel{hero.scene, hero_clips(hero)};
                    });
    }
    for (const auto& [mob_id, mob] : snapshot.mobs) {
        pass.upsert(EntityId{EntityId::Mob{mob_id}}, mob.position, mob.facing, std::nullopt, [&] {
            const std::size_t kind = mob_kind_index(mob.kind);
            return ActorModel{(*assets)->mob_scenes[kind], mob_clips((*assets)->mob_clips[kind])};
        });
    }
    for (const auto& [npc_id, npc] : snapshot.npcs) {
        pass.upsert(EntityId{EntityId::Npc{npc_id}}, npc.position, npc.facing, std::nullopt, [&] {
            return ActorModel{npc_scene(**assets, npc_id), std::nullopt};
        });
    }
    // After the mobs, so that a mob that died into a corpse in this snapshot is already missed.
    for (const auto& [corpse_id, corpse] : snapshot.corpses) pass.corpse(corpse_id, corpse);
    for (const game::HouseSnapshot& house : snapshot.houses) pass.house(house);
    pass.despawn_unseen();
}

}  // namespace client
