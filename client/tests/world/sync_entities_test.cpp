/*
 * Feeds sequences of server snapshots and world entries or exits into a test client, one frame per
 * step, and checks which actors then exist, with what model, target, yaw and components. InWorld
 * sets up the client for each scenario, and shown() flattens the resulting entities into sorted
 * rows that the table test compares with its expected rows. The later tests look up single actors
 * with actor() and follow their components over several frames. Snapshots are received before the
 * frame that applies them, so the number of frames run between a snapshot and a check matters.
 */
#include "world/sync_entities.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <ostream>
#include <string>
#include <variant>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "common/world_app.h"
#include "common/world_snapshots.h"
#include "engine/scene/scene_spawner.h"
#include "map/island_map.h"
#include "state/session.h"
#include "world/character_components.h"
#include "world/corpses.h"
#include "world/game_camera.h"
#include "world/game_entity.h"
#include "world/world_assets.h"

namespace client {
namespace {

namespace t = client::testing;
using engine::Entity;
using engine::Handle;
using engine::Scene;
using game::HouseFacing;
using game::HouseKind;
using game::MobKind;

constexpr float PI = std::numbers::pi_v<float>;

// Gives each id a text used both for failure messages and as the sort and match key of a Shown
// row. The kind prefix keeps equal numbers apart: mob 5 becomes "mob 5" and corpse 5 becomes
// "corpse 5". An id type not handled here turns into "other", so several of those would share one
// key.
std::string describe(const EntityId& id) {
    return std::visit(
        [](const auto& v) -> std::string {
            using V = std::remove_cvref_t<decltype(v)>;
            if constexpr (std::is_same_v<V, EntityId::Player>) return "player " + v.key;
            if constexpr (std::is_same_v<V, EntityId::Mob>) return fmt::format("mob {}", v.id);
            if constexpr (std::is_same_v<V, EntityId::Npc>) return "npc " + v.id;
            if constexpr (std::is_same_v<V, EntityId::House>) return fmt::format("house {},{}", v.tx, v.ty);
            if constexpr (std::is_same_v<V, EntityId::Corpse>) return fmt::format("corpse {}", v.id);
            return "other";
        },
        id.value);
}

// What an actor is, judged by the components it carries.
enum class Kind { LocalPlayer, Player, Mob, Npc, House, LyingCorpse, FallingCorpse, Odd };
// GoogleTest finds this by argument-dependent lookup and prints the name in place of a bare
// number. The value indexes the array directly, so the names must keep the order of the
// enumerators, with Odd last at index 7.
void PrintTo(Kind kind, std::ostream* out) {
    constexpr const char* names[] = {"local player", "player",         "mob", "npc", "house",
                                     "lying corpse", "falling corpse", "odd"};
    *out << names[static_cast<int>(kind)];
}

// Works by elimination, so the order of the checks matters: players first, then mobs, then
// corpses, then what has neither animation nor corpse parts. An entity whose components don't fit
// its id ends as Odd, which no expected row uses, so a missing or surplus component fails the
// comparison.
Kind kind_of(const engine::World& w, Entity e, const EntityId& id) {
    const bool animated = w.has<AnimClips>(e) && w.has<AnimCtl>(e) && w.has<Moving>(e);
    const bool geared = w.has<GearAttach>(e) && w.has<Seated>(e);
    if (!w.has<GameEntity>(e) || !w.has<engine::SceneRoot>(e)) return Kind::Odd;
    if (std::holds_alternative<EntityId::Player>(id.value) && animated && geared)
        return w.has<LocalPlayer>(e) ? Kind::LocalPlayer : Kind::Player;
    // A complete player has returned by now, so a local marker or a seated flag on whatever is
    // left doesn't belong there.
    if (w.has<LocalPlayer>(e) || geared || w.has<Seated>(e)) return Kind::Odd;
    if (std::holds_alternative<EntityId::Mob>(id.value) && animated) return Kind::Mob;
    if (animated) return Kind::Odd;
    if (std::holds_alternative<EntityId::Corpse>(id.value) && w.has<CorpseGround>(e)) {
        // The pose of a falling corpse isn't checked, because it is still changing; the tumble
        // component alone decides.
        if (w.has<CorpseTumble>(e)) return Kind::FallingCorpse;
        const float yaw = w.get<YawTarget>(e)->value;
        const glm::quat lying = corpse_rotation(yaw, 1.0f);
        // A quaternion and its negation are the same rotation, hence the abs. The dot product is
        // the cosine of half the angle between the two, so 0.9999 allows about 0.028 radians, or
        // 1.6 degrees, of deviation from the fully lying pose.
        const bool lies = std::abs(glm::dot(w.get<engine::Transform>(e)->rotation, lying)) > 0.9999f;
        return lies && w.get<engine::Transform>(e)->scale == glm::vec3(CORPSE_SCALE) ? Kind::LyingCorpse
                                                                                     : Kind::Odd;
    }
    // Corpses that have ground data returned above, so this catches an NPC or a house that carries
    // it.
    if (w.has<CorpseGround>(e)) return Kind::Odd;
    if (std::holds_alternative<EntityId::Npc>(id.value)) return Kind::Npc;
    if (std::holds_alternative<EntityId::House>(id.value)) return Kind::House;
    return Kind::Odd;
}

// One actor reduced to comparable values. Expected rows are built in the same type, so both sides
// can be sorted and compared index by index.
struct Shown {
    std::string id;
    Kind kind = Kind::Odd;
    Handle<Scene> model;
    glm::vec3 target{0.0f};
    float yaw = 0.0f;
};

// An entity needs all five queried components to be listed. One that has an id but lacks another
// of them is missing here, and the count at the end of the table test exposes it.
std::vector<Shown> shown(engine::World& world) {
    std::vector<Shown> out;
    for (auto [e, id, target, yaw, root] : world.query<Entity, const EntityId&, const RenderTarget&,
                                                       const YawTarget&, const engine::SceneRoot&>()) {
        out.push_back({describe(id), kind_of(world, e, id), root.handle, target.position, yaw.value});
    }
    // Query order says nothing about the actors, so rows are ordered by text. That puts "mob 10"
    // before "mob 5", which is harmless as long as the expected rows are sorted the same way.
    std::sort(out.begin(), out.end(), [](const Shown& a, const Shown& b) { return a.id < b.id; });
    return out;
}

using ModelOf = std::function<Handle<Scene>(const WorldAssets&)>;
// The case table is built before any test client exists, so it can't hold handles yet. It holds
// functions instead, which pick the handle out of the assets of the client that ran the case.
ModelOf field(Handle<Scene> WorldAssets::*member) {
    return [member](const WorldAssets& a) { return a.*member; };
}
ModelOf mob_model(MobKind kind) {
    return [kind](const WorldAssets& a) { return a.mob_scene_for(kind); };
}
// The key is captured by value because the returned function outlives this call.
ModelOf npc_model(std::string key) {
    return [key](const WorldAssets& a) { return a.npc_scenes.at(key); };
}

// An expected actor in the terms of the case table. The comparison loop turns it into a Shown once
// the assets are there, adding the ground height to the flat position.
struct Want {
    EntityId id;
    Kind kind;
    ModelOf model;
    game::Vec2 at;  // the target is this point on the ground
    float yaw;
};

// Empty tags: as steps, they stand for a change of app state instead of a snapshot.
struct LeaveWorld {};
struct EnterWorld {};
using Step = std::variant<game::WorldSnapshot, LeaveWorld, EnterWorld>;

// The expectation describes the world after the last step; states in between aren't checked. The
// order of the expected rows is free, since they are sorted before the comparison.
struct Case {
    const char* name;
    std::vector<Step> steps;  // one frame each
    std::vector<Want> want;
};

// The client in the world as "Ann" playing "Hero" (key "ann:hero"), no snapshot yet.
struct InWorld {
    t::WorldApp w;
    InWorld() {
        // The names are filled in before the game state is entered, so the session already
        // identifies the local character when the first snapshot spawns actors.
        Session& session = w.world().resource_mut<Session>();
        session.account = "Ann";
        session.character = "Hero";
        w.go(AppState::Game);
    }
    void run(const Step& step) {
        if (const auto* s = std::get_if<game::WorldSnapshot>(&step)) {
            // Receiving only hands the snapshot over; the update after it is the frame in which
            // the actors change. A snapshot step between LeaveWorld and EnterWorld therefore
            // arrives while the client is outside the world.
            t::receive(w.world(), *s);
            w.app.update();
        } else if (std::holds_alternative<LeaveWorld>(step)) {
            w.go(AppState::Characters);
        } else {
            w.go(AppState::Game);
        }
    }
};

TEST(SyncEntities, snapshot_sequences_give_the_actors_they_describe) {
    // Uses the key that belongs to the InWorld session, so this character is expected to get the
    // local marker.
    const auto local = [](game::Vec2 at, float facing = 0.0f) {
        return t::character("ann:hero", "Warrior", at, facing);
    };
    const game::Vec2 a{100.5f, 300.5f};
    const game::Vec2 b{101.5f, 302.0f};
    // Shifts along x alone, so dx is the exact distance from a. The cases use 2.9 and 3.0 to pin
    // the limit: at 2.9 the corpse falls, at exactly 3.0 it already lies.
    const auto beside = [&](float dx) { return game::Vec2{a.x + dx, a.y}; };
    const auto hero = field(&WorldAssets::body_warrior_scene);
    // The corpses near a vanished mob are trolls while that mob is an orc, and their ids differ
    // too. So the cases require the fall to depend on a mob vanishing nearby, not on a matching
    // kind or id.
    const auto troll = mob_model(MobKind::Troll);
    // Expected corpse yaws are quarter turns counted by the id modulo 4: 5 and 13 give PI / 2, 14
    // gives PI, 7 gives 3 * PI / 2, while 8 and 12 give 0. A house target lies off its tile corner
    // by an amount that depends on the building: 150,490 becomes 151.0, 491.5 for the small house.
    // The first case also covers fallbacks: mob kind 200 gets the skeleton model, and the NPC
    // "stranger" gets the vendor model.
    const Case cases[] = {
        {"every kind spawns with its model, target and yaw",
         {t::snapshot({local(a, 1.0f), t::character("bob:bree", "Priest", b, -2.0f, true),
                       t::character("cy:dot", "Rogue", {90.5f, 310.5f}),
                       t::mob(5, MobKind::Orc, {95.5f, 305.5f}, 0.5f),
                       t::mob(6, static_cast<MobKind>(200), {96.5f, 305.5f}),
                       t::npc("zimmermann", {97.5f, 305.5f}, 3.0f), t::npc("vendor_cloth", {98.5f, 305.5f}),
                       t::npc("stranger", {99.5f, 305.5f}), t::corpse(5, MobKind::Troll, {92.5f, 298.5f}),
                       t::corpse(8, MobKind::Lich, {93.5f, 298.5f}),
                       t::house(150, 490, HouseKind::House, HouseFacing::South),
                       t::house(170, 480, HouseKind::Tavern, HouseFacing::East),
                       t::house(120, 300, HouseKind::Chapel, HouseFacing::South)})},
         {{EntityId::Player{"ann:hero"}, Kind::LocalPlayer, hero, a, 1.0f},
          {EntityId::Player{"bob:bree"}, Kind::Player, field(&WorldAssets::body_priest_scene), b, -2.0f},
          {EntityId::Player{"cy:dot"},
           Kind::Player,
           field(&WorldAssets::body_rogue_scene),
           {90.5f, 310.5f},
           0},
          {EntityId::Mob{5}, Kind::Mob, mob_model(MobKind::Orc), {95.5f, 305.5f}, 0.5f},
          {EntityId::Mob{6}, Kind::Mob, mob_model(MobKind::Skeleton), {96.5f, 305.5f}, 0},
          {EntityId::Npc{"zimmermann"},
           Kind::Npc,
           field(&WorldAssets::zimmermann_scene),
           {97.5f, 305.5f},
           3.0f},
          {EntityId::Npc{"vendor_cloth"}, Kind::Npc, npc_model("vendor_cloth"), {98.5f, 305.5f}, 0},
          {EntityId::Npc{"stranger"}, Kind::Npc, field(&WorldAssets::vendor_scene), {99.5f, 305.5f}, 0},
          {EntityId::Corpse{5}, Kind::LyingCorpse, troll, {92.5f, 298.5f}, PI / 2},
          {EntityId::Corpse{8}, Kind::LyingCorpse, mob_model(MobKind::Lich), {93.5f, 298.5f}, 0},
          {EntityId::House{150, 490},
           Kind::House,
           field(&WorldAssets::house_small_scene),
           {151.0f, 491.5f},
           0},
          {EntityId::House{170, 480},
           Kind::House,
           field(&WorldAssets::tavern_scene),
           {172.0f, 483.5f},
           PI / 2},
          {EntityId::House{120, 300}, Kind::House, field(&WorldAssets::chapel_scene), {122.0f, 303.0f}, 0}}},
        {"a move takes the new target and facing and keeps the first model",
         {t::snapshot({local(a), t::mob(5, MobKind::Orc, a, 0.0f)}),
          t::snapshot({local(b, 2.5f), t::mob(5, MobKind::Troll, b, -1.0f)})},
         {{EntityId::Player{"ann:hero"}, Kind::LocalPlayer, hero, b, 2.5f},
          {EntityId::Mob{5}, Kind::Mob, mob_model(MobKind::Orc), b, -1.0f}}},
        {"a mob dying into a corpse in the same snapshot falls over",
         {t::snapshot({t::mob(9, MobKind::Orc, a)}),
          t::snapshot({t::corpse(12, MobKind::Troll, beside(2.9f))})},
         {{EntityId::Corpse{12}, Kind::FallingCorpse, troll, beside(2.9f), 0}}},
        {"a corpse 3 units from the vanished mob lies at once",
         {t::snapshot({t::mob(9, MobKind::Orc, a)}),
          t::snapshot({t::corpse(13, MobKind::Troll, beside(3.0f))})},
         {{EntityId::Corpse{13}, Kind::LyingCorpse, troll, beside(3.0f), PI / 2}}},
        {"a corpse beside a mob that is still there lies at once",
         {t::snapshot({t::mob(9, MobKind::Orc, a)}),
          t::snapshot({t::mob(9, MobKind::Orc, a), t::corpse(14, MobKind::Troll, beside(1.0f))})},
         {{EntityId::Mob{9}, Kind::Mob, mob_model(MobKind::Orc), a, 0},
          {EntityId::Corpse{14}, Kind::LyingCorpse, troll, beside(1.0f), PI}}},
        {"a corpse and a house never move, whatever the snapshot says later",
         {t::snapshot(
              {t::corpse(7, MobKind::Troll, a), t::house(150, 490, HouseKind::House, HouseFacing::South)}),
          t::snapshot(
              {t::corpse(7, MobKind::Lich, b), t::house(150, 490, HouseKind::Tavern, HouseFacing::East)})},
         {{EntityId::Corpse{7}, Kind::LyingCorpse, troll, a, 3 * PI / 2},
          {EntityId::House{150, 490},
           Kind::House,
           field(&WorldAssets::house_small_scene),
           {151.0f, 491.5f},
           0}}},
        {"actors the snapshot drops leave in that frame",
         {t::snapshot({local(a), t::mob(5, MobKind::Orc, a), t::npc("smith", b),
                       t::corpse(7, MobKind::Troll, a),
                       t::house(150, 490, HouseKind::House, HouseFacing::South)}),
          t::snapshot({t::npc("smith", b)})},
         {{EntityId::Npc{"smith"}, Kind::Npc, field(&WorldAssets::vendor_scene), b, 0}}},
        {"an empty snapshot removes every actor",
         {t::snapshot({local(a), t::npc("smith", b)}), t::snapshot({})},
         {}},
        {"leaving the world removes the actors",
         {t::snapshot({local(a), t::npc("smith", b)}), LeaveWorld{}},
         {}},
        {"entering again shows the kept snapshot",
         {t::snapshot({local(a), t::npc("smith", b)}), LeaveWorld{}, EnterWorld{}},
         {{EntityId::Player{"ann:hero"}, Kind::LocalPlayer, hero, a, 0},
          {EntityId::Npc{"smith"}, Kind::Npc, field(&WorldAssets::vendor_scene), b, 0}}},
        {"a corpse seen again after a stay away lies, however its mob went",
         {t::snapshot({t::mob(9, MobKind::Orc, a)}), LeaveWorld{},
          t::snapshot({t::corpse(12, MobKind::Troll, beside(1.0f))}), EnterWorld{}},
         {{EntityId::Corpse{12}, Kind::LyingCorpse, troll, beside(1.0f), 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new client per case, so no actors or kept snapshot carry over from the case before.
        InWorld in;
        for (const Step& step : c.steps) in.run(step);
        // The falling corpse must still have its tumble component after this extra frame, so a
        // fall that ended within one frame would fail its case.
        in.w.app.update();  // nothing changes in a frame that brings no news

        engine::World& world = in.w.world();
        const WorldAssets& assets = world.resource<WorldAssets>();
        const std::vector<Shown> got = shown(world);
        std::vector<Shown> want;
        for (const Want& w : c.want) {
            // The flat y coordinate becomes world z, and world y comes from the ground height at
            // that point.
            want.push_back({describe(w.id), w.kind, w.model(assets),
                            glm::vec3(w.at.x, game::ground_height(w.at.x, w.at.y), w.at.y), w.yaw});
        }
        std::sort(want.begin(), want.end(), [](const Shown& x, const Shown& y) { return x.id < y.id; });
        // Has to be an ASSERT: the loop below indexes both vectors by the size of one. A mismatch
        // leaves the whole test function, so later cases don't run.
        ASSERT_EQ(got.size(), want.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            SCOPED_TRACE(want[i].id);
            EXPECT_EQ(got[i].id, want[i].id);
            EXPECT_EQ(got[i].kind, want[i].kind);
            EXPECT_TRUE(got[i].model == want[i].model) << "the model";
            EXPECT_NEAR(glm::distance(got[i].target, want[i].target), 0.0f, 1e-5f);
            EXPECT_NEAR(got[i].yaw, want[i].yaw, 1e-6f);
        }
        // Rows in got are a subset of the entities with an id, so the subtraction can't wrap below
        // zero. The chest has an id but isn't matched by shown(), which leaves 1 in the world and
        // 0 outside it.
        EXPECT_EQ(in.w.count<engine::With<EntityId>>() - got.size(),
                  in.w.world().resource<engine::State<AppState>>().get() == AppState::Game ? 1u : 0u)
            << "besides the actors, only the shared chest while in the world";
    }
}

// The actor of an id, or a placeholder.
Entity actor(engine::World& world, const EntityId& id) {
    // Requiring YawTarget leaves out the shared chest, which has an id but is no actor.
    for (auto [e, actor_id] : world.query<Entity, const EntityId&, engine::With<YawTarget>>()) {
        if (actor_id == id) return e;
    }
    return Entity{};
}

TEST(SyncEntities, clips_gear_and_the_local_marker_are_settled_at_spawn) {
    InWorld in;
    engine::World& world = in.w.world();
    // Changed after entering but before the first snapshot, so the marker must follow the session
    // as it is when the characters spawn: "ann:other" gets it and "ann:hero" doesn't.
    world.resource_mut<Session>().character = "Other";
    in.run(t::snapshot({t::character("ann:hero", "Priest", {100.5f, 300.5f}, 0.0f, true),
                        t::character("ann:other", "Rogue", {101.5f, 300.5f}),
                        t::mob(5, MobKind::Lich, {102.5f, 300.5f})}));
    const WorldAssets& assets = world.resource<WorldAssets>();

    const Entity hero = actor(world, EntityId::Player{"ann:hero"});
    ASSERT_FALSE(hero.is_placeholder());
    EXPECT_EQ(t::component<AnimClips>(world, hero).slots, assets.priest_clips);
    EXPECT_TRUE(t::component<Seated>(world, hero).value);
    // The spawn frame has already run, so these start values must survive it: no anchors or gear
    // yet, no animation player and no attack under way.
    const GearAttach& gear = t::component<GearAttach>(world, hero);
    EXPECT_TRUE(gear.anchors.empty() && gear.shown.empty() && !gear.walked);
    const AnimCtl& ctl = t::component<AnimCtl>(world, hero);
    EXPECT_FALSE(ctl.player || ctl.nodes[0] || ctl.attack || ctl.attack_until != 0.0f);
    EXPECT_EQ(ctl.state, AnimState::Nothing);
    EXPECT_FALSE(world.has<LocalPlayer>(hero));
    EXPECT_TRUE(world.has<LocalPlayer>(actor(world, EntityId::Player{"ann:other"})));

    const Entity lich = actor(world, EntityId::Mob{5});
    // A mob kind has three clips, in the order walk, attack, idle. The idle clip also fills the
    // seated slot, and the two-handed slots stay invalid.
    const auto& lich_clips = assets.mob_clips[static_cast<std::size_t>(MobKind::Lich)];
    const AnimClips& mob_clips = t::component<AnimClips>(world, lich);
    EXPECT_EQ(mob_clips.slots[ANIM_WALK], lich_clips[0]);
    EXPECT_EQ(mob_clips.slots[ANIM_ATTACK], lich_clips[1]);
    EXPECT_EQ(mob_clips.slots[ANIM_IDLE], lich_clips[2]);
    EXPECT_EQ(mob_clips.slots[ANIM_SEATED], lich_clips[2]);
    EXPECT_FALSE(mob_clips.slots[ANIM_TWO_HANDED_ATTACK].is_valid() ||
                 mob_clips.slots[ANIM_TWO_HANDED_IDLE].is_valid());
    EXPECT_FALSE(world.has<Seated>(lich));

    // The marker stays where it was given, and the seated flag follows the snapshot.
    world.resource_mut<Session>().character = "Hero";
    in.run(t::snapshot({t::character("ann:hero", "Priest", {100.5f, 300.5f}, 0.0f, false),
                        t::character("ann:other", "Rogue", {101.5f, 300.5f})}));
    EXPECT_FALSE(world.has<LocalPlayer>(hero));
    EXPECT_FALSE(t::component<Seated>(world, hero).value);
}

TEST(SyncEntities, the_walk_flag_follows_server_steps_and_the_glide) {
    struct WalkCase {
        const char* name;
        EntityId id;
        game::Vec2 step;
        // Frame counts are relative to the previous entry. {1, 10, 1} checks after frames 1, 11
        // and 12, so the player's 0.18 s must run out between frames 11 and 12; {1, 30, 60} checks
        // after 1, 31 and 91.
        std::vector<std::pair<int, bool>> frames_then_moving;  // frames after the step, walking or not
    };
    const game::Vec2 start{100.5f, 300.5f};
    const WalkCase cases[] = {
        {"a step a thousandth of a unit long is no step",
         EntityId::Player{"ann:hero"},
         {0.0009f, 0.0f},
         {{1, false}}},
        {"a player walks 0.18 s past its last step once it has arrived",
         EntityId::Player{"ann:hero"},
         {0.5f, 0.0f},
         {{1, true}, {10, true}, {1, false}}},
        {"a mob far behind its target walks until it is close",
         EntityId::Mob{5},
         {2.0f, 0.0f},
         {{1, true}, {30, true}, {60, false}}},
    };
    for (const WalkCase& c : cases) {
        SCOPED_TRACE(c.name);
        InWorld in;
        engine::World& world = in.w.world();
        const auto at = [&](game::Vec2 p) {
            return std::holds_alternative<EntityId::Mob>(c.id.value)
                       ? t::snapshot({t::mob(5, MobKind::Orc, p)})
                       : t::snapshot({t::character("ann:hero", "Warrior", p)});
        };
        in.run(at(start));
        // Repeating the same position must not count as steps, otherwise the flag would still be
        // up at the assertion below.
        for (int i = 0; i < 30; ++i) in.run(at(start));  // settled and standing
        const Entity e = actor(world, c.id);
        ASSERT_FALSE(t::component<Moving>(world, e).moving);
        // Received without running a frame, unlike in.run(), so that frame 1 of the counts is the
        // frame that applies the step.
        t::receive(world, at({start.x + c.step.x, start.y + c.step.y}));
        int frame = 0;
        for (const auto& [frames, moving] : c.frames_then_moving) {
            in.w.frames(frames);
            frame += frames;
            EXPECT_EQ(t::component<Moving>(world, e).moving, moving) << "after " << frame << " frames";
        }
    }
}

TEST(SyncEntities, numbers_that_are_not_finite_keep_the_last_good_target_and_never_reach_the_camera) {
    InWorld in;
    engine::World& world = in.w.world();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const game::Vec2 a{100.5f, 300.5f};
    const game::Vec2 b{103.5f, 300.5f};
    // Gives both actors a good target and yaw to fall back on before the bad numbers arrive.
    in.run(t::snapshot({t::character("ann:hero", "Warrior", a, 1.0f), t::mob(5, MobKind::Orc, b, 0.5f)}));
    in.w.frames(5);

    // One bad coordinate is enough to reject a position, as with the hero's x. Mobs 6 and 7 are
    // new, with good positions and extreme yaws, while the NPC and the corpse are new without a
    // usable position.
    in.run(t::snapshot({t::character("ann:hero", "Warrior", {nan, 300.5f}, inf),
                        t::mob(5, MobKind::Orc, {inf, -inf}, nan), t::mob(6, MobKind::Orc, b, 1e30f),
                        t::mob(7, MobKind::Orc, b, -inf), t::npc("ghost", {nan, nan}),
                        t::corpse(3, MobKind::Orc, {1.0f, inf})}));
    // Movement and camera run on for 30 frames, so a bad value that got through would have time to
    // spread into the transforms checked below.
    in.w.frames(30);
    const auto ground = [](game::Vec2 p) { return glm::vec3(p.x, game::ground_height(p.x, p.y), p.y); };
    const Entity hero = actor(world, EntityId::Player{"ann:hero"});
    const Entity orc = actor(world, EntityId::Mob{5});
    // Compared exactly: the kept target must be untouched, and a NaN would fail too, since it
    // equals nothing.
    EXPECT_EQ(t::component<RenderTarget>(world, hero).position, ground(a));
    EXPECT_EQ(t::component<YawTarget>(world, hero).value, 1.0f);
    EXPECT_EQ(t::component<RenderTarget>(world, orc).position, ground(b));
    EXPECT_EQ(t::component<YawTarget>(world, orc).value, 0.5f);
    EXPECT_EQ(t::component<YawTarget>(world, actor(world, EntityId::Mob{6})).value, 1e30f) << "finite, kept";
    // This mob had no earlier yaw to keep, so it spawns with 0 instead.
    EXPECT_EQ(t::component<YawTarget>(world, actor(world, EntityId::Mob{7})).value, 0.0f);
    EXPECT_TRUE(actor(world, EntityId::Npc{"ghost"}).is_placeholder()) << "waits for a position";
    EXPECT_TRUE(actor(world, EntityId::Corpse{3}).is_placeholder());

    // Looks at the smoothed transforms, not the targets, so it also covers numbers that go wrong
    // on the way, such as a rotation made from the yaw of 1e30.
    const auto finite = [](const engine::Transform& tf) {
        const glm::vec3 t3 = tf.translation;
        const glm::quat r = tf.rotation;
        return std::isfinite(t3.x) && std::isfinite(t3.y) && std::isfinite(t3.z) && std::isfinite(r.w) &&
               std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.z);
    };
    for (auto [e, transform] : world.query<Entity, const engine::Transform&, engine::With<YawTarget>>())
        EXPECT_TRUE(finite(transform)) << "actor " << e.index;
    const auto [camera, camera_global] =
        world.query<const engine::Transform&, const engine::GlobalTransform&, engine::With<GameCamera>>()
            .single();
    EXPECT_TRUE(finite(camera));
    // The camera hangs at a fixed offset from the hero's last good target: with a at 100.5, 300.5
    // it belongs at x 110.4 and z 310.4, 20 above the ground there.
    EXPECT_NEAR(glm::distance(camera.translation, ground(a) + glm::vec3(9.9f, 20.0f, 9.9f)), 0.0f, 1e-3f);

    // Good numbers are taken again.
    in.run(t::snapshot({t::character("ann:hero", "Warrior", b, 2.0f)}));
    EXPECT_EQ(t::component<RenderTarget>(world, hero).position, ground(b));
    EXPECT_EQ(t::component<YawTarget>(world, hero).value, 2.0f);
}

TEST(SyncEntities, an_actor_removed_behind_its_back_comes_back_from_the_snapshot) {
    InWorld in;
    engine::World& world = in.w.world();
    in.run(t::snapshot({t::mob(5, MobKind::Orc, {100.5f, 300.5f}), t::npc("smith", {101.5f, 300.5f})}));
    const Entity orc = actor(world, EntityId::Mob{5});
    // Removes the entity directly, without a new snapshot, so the orc can only return from the
    // snapshot the client still holds.
    world.despawn(orc);
    in.w.frames(2);
    const Entity again = actor(world, EntityId::Mob{5});
    EXPECT_FALSE(again.is_placeholder());
    // The orc must come back as a new entity, and the total of 2 below shows that the smith wasn't
    // spawned a second time along with it.
    EXPECT_NE(again, orc);
    EXPECT_EQ(in.w.count<engine::With<YawTarget>>(), 2u);
}

}  // namespace
}  // namespace client
