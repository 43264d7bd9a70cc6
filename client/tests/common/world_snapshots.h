/*
 * Builds game records with fixed filler values, so that a test states only what matters to it, and
 * puts them into the client's WorldState. Actors made by the helpers go into `snapshot`, whose
 * result goes to `receive`; that replaces the whole snapshot held before.
 */
#pragma once
// Small world snapshots for tests, and a way to hand one to the client as the dispatcher would.
#include <initializer_list>
#include <string>
#include <utility>
#include <variant>

#include "engine/ecs/world.h"
#include "proto/records.h"
#include "state/client_state.h"

namespace client::testing {

// The key is split at its first colon: "acc:hero" gives the account "acc" and the name "hero".
// Without a colon both become the whole key, since npos + 1 wraps around to 0.
inline game::CharacterSnapshot character(std::string key, std::string class_name, game::Vec2 at,
                                         float facing = 0.0f, bool seated = false) {
    game::CharacterSnapshot c;
    c.key = std::move(key);
    // Both parts are cut from c.key because `key` has already been moved from.
    c.name = c.key.substr(c.key.find(':') + 1);
    c.account = c.key.substr(0, c.key.find(':'));
    c.class_ = std::move(class_name);
    c.position = at;
    c.facing = facing;
    c.seated = seated;
    c.health = c.max_health = 50;
    return c;
}

inline game::MobSnapshot mob(uint32_t id, game::MobKind kind, game::Vec2 at, float facing = 0.0f) {
    game::MobSnapshot m;
    m.id = id;
    m.kind = kind;
    m.name = "Mob";
    m.position = at;
    m.facing = facing;
    m.health = m.max_health = 20;
    return m;
}

inline game::NpcSnapshot npc(std::string id, game::Vec2 at, float facing = 0.0f) {
    return game::NpcSnapshot{id, "Npc", 1, at, facing, false};
}

inline game::CorpseSnapshot corpse(uint32_t id, game::MobKind kind, game::Vec2 at) {
    return game::CorpseSnapshot{id, kind, "Corpse", at, "", {}, 0};
}

inline game::HouseSnapshot house(int32_t tx, int32_t ty, game::HouseKind kind, game::HouseFacing facing) {
    return game::HouseSnapshot{tx, ty, kind, facing, "owner", "owner"};
}

using SnapshotPart = std::variant<game::CharacterSnapshot, game::MobSnapshot, game::NpcSnapshot,
                                  game::CorpseSnapshot, game::HouseSnapshot>;

// A snapshot holding exactly these actors.
inline game::WorldSnapshot snapshot(std::initializer_list<SnapshotPart> parts) {
    game::WorldSnapshot w;
    // Actors stored under a key or id replace an earlier one with the same key or id, so the last
    // duplicate wins. Houses are appended, so duplicates stay, in the order given.
    for (const SnapshotPart& part : parts) {
        if (const auto* c = std::get_if<game::CharacterSnapshot>(&part)) w.characters[c->key] = *c;
        if (const auto* m = std::get_if<game::MobSnapshot>(&part)) w.mobs[m->id] = *m;
        if (const auto* n = std::get_if<game::NpcSnapshot>(&part)) w.npcs[n->id] = *n;
        if (const auto* c = std::get_if<game::CorpseSnapshot>(&part)) w.corpses[c->id] = *c;
        if (const auto* h = std::get_if<game::HouseSnapshot>(&part)) w.houses.push_back(*h);
    }
    return w;
}

// Stores the snapshot as the dispatcher does with a world-state message.
inline void receive(engine::World& world, game::WorldSnapshot snapshot) {
    WorldState& state = world.resource_mut<WorldState>();
    state.snapshot = std::move(snapshot);
    // The revision rises even when the new snapshot equals the old one, so a reader that compares
    // revisions sees a change after each call.
    ++state.rev;
    state.received = true;
}

}  // namespace client::testing
