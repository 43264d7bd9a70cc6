/*
 * Checks how a character's situation and its attack requests choose the one clip its animation
 * player runs. An FxEvent marks the attacker's AnimCtl, and the walk system turns that mark, or
 * else the seated, moving and two-handed state, into a clip. Most cases use Animated, a bare app
 * with invented clips and a hand-stepped clock, and compare through playing(). The last two load
 * the real assets and go through the client's own states and snapshots.
 */
#include "world/character_anim.h"

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/world_app.h"
#include "common/world_snapshots.h"
#include "engine/anim/animation_system.h"
#include "engine/app/app.h"
#include "engine/ecs/name.h"
#include "engine/scene/scene_spawner.h"
#include "state/session.h"
#include "world/world_assets.h"

namespace client {
namespace {

namespace t = client::testing;
using engine::Entity;

// What a character's animation player plays: the slot of its one active node and whether it repeats.
struct Playing {
    // Empty when playing() finds no single clip it can name.
    std::optional<AnimSlot> slot;
    bool repeat = false;
    bool operator==(const Playing&) const = default;
};

// Gives an empty result when no player was found yet, when none or several nodes are active, or
// when the active node belongs to no slot. A match with an expected value therefore also proves
// that exactly one clip is running.
Playing playing(const engine::World& world, Entity character) {
    const AnimCtl& ctl = t::component<AnimCtl>(world, character);
    if (!ctl.player) return {};
    const engine::AnimationPlayer& player = t::component<engine::AnimationPlayer>(world, *ctl.player);
    if (player.active.size() != 1) return {};
    const auto& [node, animation] = *player.active.begin();
    for (std::size_t slot = 0; slot < ANIM_SLOT_COUNT; ++slot) {
        // A slot without a clip has no node and cannot match, so a fallback is reported as the
        // slot that really plays.
        if (ctl.nodes[slot] == node) return {static_cast<AnimSlot>(slot), animation.repeat};
    }
    return {};
}

// The animation systems alone, 0.05 s a frame, with characters whose model is two levels down.
struct Animated {
    engine::App app;

    // The animation plugin is left out, so the graph assets and the message type must be
    // registered here before the systems run. Nothing in this app advances a clip's own time
    // either.
    Animated() {
        app.add_plugins(engine::time_plugin);
        app.insert_resource(engine::ManualTimeStep{0.05});
        app.init_resource<engine::Assets<engine::AnimationGraph>>();
        app.add_message<FxEvent>();
        app.add_systems(engine::Schedule::Update, engine::system<trigger_attack_anims>(),
                        engine::system<animate_walks>());
        // The first frame has no time; using it up here makes each later frame worth a full 0.05
        // s.
        app.update();
    }
    engine::World& world() { return app.world(); }

    // A character with a clip in every slot but the missing ones.
    Entity character(std::vector<AnimSlot> missing = {}) {
        AnimClips clips;
        // Each new handle is distinct but has no clip data behind it, which is enough to tell the
        // slots apart.
        for (auto& clip : clips.slots) clip = engine::Handle<engine::AnimationClip>::make_new();
        // A default handle stands for a clip the model does not have.
        for (const AnimSlot slot : missing) clips.slots[slot] = {};
        // Seated, TwoHanded and the EntityId are left to the cases, because their absence is
        // itself a situation.
        const Entity e = world().spawn(clips, AnimCtl{}, Moving{});
        const Entity armature = world().spawn(engine::Name{"armature"});
        world().add_child(e, armature);
        // The mesh comes before the root and has no player, so the search has to pass over it and
        // go on to the second level.
        world().add_child(armature, world().spawn(engine::Name{"mesh"}));
        world().add_child(armature, world().spawn(engine::Name{"root"}, engine::AnimationPlayer{}));
        return e;
    }
    // Only queues the request; the attack starts with the next frame.
    void attack(const std::string& attacker_key) {
        FxEvent::Attack a;
        a.attacker_type = game::TargetType::Player;
        a.attacker_id = attacker_key;
        world().resource_mut<engine::Messages<FxEvent>>().write(FxEvent{a});
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) app.update();
    }
};

TEST(CharacterAnim, the_situation_picks_the_clip_and_missing_clips_fall_back) {
    struct Case {
        const char* name;
        std::optional<bool> seated;  // none: no Seated component (a mob)
        bool moving, two_handed;
        std::vector<AnimSlot> missing;
        AnimSlot want;
        AnimState state;
    };
    // The fallbacks form a chain: seated goes to idle and then to walk, two-handed idle goes to
    // idle, and idle goes to walk.
    const Case cases[] = {
        {"standing", false, false, false, {}, ANIM_IDLE, AnimState::Idle},
        {"walking", false, true, false, {}, ANIM_WALK, AnimState::Walk},
        {"seated", true, false, false, {}, ANIM_SEATED, AnimState::Seated},
        {"seated beats walking", true, true, false, {}, ANIM_SEATED, AnimState::Seated},
        {"seated without its clip stands", true, false, false, {ANIM_SEATED}, ANIM_IDLE, AnimState::Seated},
        {"seated with neither clip walks",
         true,
         false,
         false,
         {ANIM_SEATED, ANIM_IDLE},
         ANIM_WALK,
         AnimState::Seated},
        {"two-handed standing", false, false, true, {}, ANIM_TWO_HANDED_IDLE, AnimState::TwoHandedIdle},
        {"two-handed standing without its clip",
         false,
         false,
         true,
         {ANIM_TWO_HANDED_IDLE},
         ANIM_IDLE,
         AnimState::TwoHandedIdle},
        {"two-handed walking", false, true, true, {}, ANIM_WALK, AnimState::Walk},
        {"standing without an idle clip walks", false, false, false, {ANIM_IDLE}, ANIM_WALK, AnimState::Idle},
        {"a mob standing",
         std::nullopt,
         false,
         false,
         {ANIM_TWO_HANDED_ATTACK, ANIM_TWO_HANDED_IDLE},
         ANIM_IDLE,
         AnimState::Idle},
        {"a mob walking",
         std::nullopt,
         true,
         false,
         {ANIM_TWO_HANDED_ATTACK, ANIM_TWO_HANDED_IDLE},
         ANIM_WALK,
         AnimState::Walk},
    };
    for (const Case& c : cases) {
        Animated a;
        const Entity e = a.character(c.missing);
        // A mob gets no Seated at all, which must behave like not being seated.
        if (c.seated) a.world().insert(e, Seated{*c.seated});
        if (c.two_handed) a.world().insert(e, TwoHanded{});
        a.world().get_mut<Moving>(e)->moving = c.moving;
        a.frames(2);
        // Clips for a situation repeat, whichever slot the fallback ended on.
        EXPECT_EQ(playing(a.world(), e), (Playing{c.want, true})) << c.name;
        // The state names the situation and not the clip: seated without its clip reports Seated
        // while the idle clip plays.
        EXPECT_EQ(t::component<AnimCtl>(a.world(), e).state, c.state) << c.name;
    }
}

TEST(CharacterAnim, an_attack_plays_once_for_0_45_seconds_then_the_situation_returns) {
    struct Case {
        const char* name;
        bool seated, moving, two_handed;
        std::vector<AnimSlot> missing;
        AnimSlot attack, after;
    };
    const Case cases[] = {
        {"a walker", false, true, false, {}, ANIM_ATTACK, ANIM_WALK},
        {"a seated player sits again", true, false, false, {}, ANIM_ATTACK, ANIM_SEATED},
        {"two-handed", false, false, true, {}, ANIM_TWO_HANDED_ATTACK, ANIM_TWO_HANDED_IDLE},
        {"two-handed without its attack",
         false,
         false,
         true,
         {ANIM_TWO_HANDED_ATTACK},
         ANIM_ATTACK,
         ANIM_TWO_HANDED_IDLE},
    };
    for (const Case& c : cases) {
        Animated a;
        const Entity e = a.character(c.missing);
        // The request finds its attacker by this key; without it no attack would start.
        a.world().insert(e, EntityId{EntityId::Player{"ann:hero"}}, Seated{c.seated});
        if (c.two_handed) a.world().insert(e, TwoHanded{});
        a.world().get_mut<Moving>(e)->moving = c.moving;
        // Lets the situation's clip run first, so the attack has something to replace and return
        // from.
        a.frames(3);
        a.attack("ann:hero");
        a.frames(1);
        // The attack does not repeat, and it starts in the same frame that reads the request.
        EXPECT_EQ(playing(a.world(), e), (Playing{c.attack, false})) << c.name;
        EXPECT_EQ(t::component<AnimCtl>(a.world(), e).state, AnimState::Attack) << c.name;
        a.frames(8);  // 0.4 s in
        EXPECT_EQ(playing(a.world(), e), (Playing{c.attack, false})) << c.name;
        // Ten frames after the start. The ninth would land right on 0.45 s, where float rounding
        // could decide, so it is not checked.
        a.frames(2);  // 0.5 s: over
        EXPECT_EQ(playing(a.world(), e), (Playing{c.after, true})) << c.name;
    }
}

TEST(CharacterAnim, a_second_attack_restarts_the_clip_and_its_time) {
    Animated a;
    const Entity e = a.character();
    a.world().insert(e, EntityId{EntityId::Player{"ann:hero"}});
    a.frames(2);
    a.attack("ann:hero");
    a.frames(5);
    const AnimCtl& ctl = t::component<AnimCtl>(a.world(), e);
    // Copied by value, because ctl refers to the live component and the second attack overwrites
    // this field.
    const float first_end = ctl.attack_until;
    // Moved off zero by hand, as nothing here plays the clip forward; the zero expected below can
    // then only come from a restart.
    a.world().get_mut<engine::AnimationPlayer>(*ctl.player)->active.begin()->second.seek_time = 0.2f;
    a.attack("ann:hero");
    a.frames(1);
    // The first attack began at some time T and five frames bring the clock to T + 0.2. The second
    // begins one frame later at T + 0.25, so its end moves by the same 0.25.
    EXPECT_NEAR(t::component<AnimCtl>(a.world(), e).attack_until, first_end + 0.25f, 1e-5f);
    const auto& player = t::component<engine::AnimationPlayer>(a.world(), *ctl.player);
    EXPECT_EQ(player.active.begin()->second.seek_time, 0.0f) << "from its start";
    // 0.4 s into the second attack is T + 0.65, well past the first one's end at T + 0.45.
    a.frames(8);
    EXPECT_EQ(playing(a.world(), e), (Playing{ANIM_ATTACK, false}));
}

TEST(CharacterAnim, the_graph_is_built_once_when_the_model_has_spawned) {
    Animated a;
    AnimClips clips;
    clips.slots[ANIM_WALK] = engine::Handle<engine::AnimationClip>::make_new();
    clips.slots[ANIM_IDLE] = engine::Handle<engine::AnimationClip>::make_new();
    const Entity e = a.world().spawn(clips, AnimCtl{}, Moving{});
    // Several frames without a model show that the search simply goes on until a player turns up.
    a.frames(3);
    EXPECT_FALSE(t::component<AnimCtl>(a.world(), e).player) << "no model yet";

    const Entity model = a.world().spawn(engine::AnimationPlayer{});
    a.world().add_child(e, model);
    a.frames(1);
    const AnimCtl& ctl = t::component<AnimCtl>(a.world(), e);
    ASSERT_EQ(ctl.player, model);
    // A copy to compare with later: a graph built again would come with another handle.
    const engine::Handle<engine::AnimationGraph> graph =
        t::component<engine::AnimationGraphHandle>(a.world(), model).handle;
    const engine::AnimationGraph& built = t::asset<engine::AnimationGraph>(a.world(), graph);
    EXPECT_EQ(built.clips_by_node.size(), 3u) << "the root and one node per clip";
    ASSERT_TRUE(ctl.nodes[ANIM_WALK] && ctl.nodes[ANIM_IDLE]);
    EXPECT_EQ(built.clips_by_node[*ctl.nodes[ANIM_WALK]], clips.slots[ANIM_WALK]);
    EXPECT_EQ(built.clips_by_node[*ctl.nodes[ANIM_IDLE]], clips.slots[ANIM_IDLE]);
    // A slot without a clip gets no node, which is how the fallback knows to move on.
    EXPECT_FALSE(ctl.nodes[ANIM_ATTACK] || ctl.nodes[ANIM_SEATED]);
    EXPECT_EQ(playing(a.world(), e), (Playing{ANIM_IDLE, true}));

    a.frames(5);
    EXPECT_EQ(t::component<engine::AnimationGraphHandle>(a.world(), model).handle, graph) << "built once";
    // Only the component goes; the entity stays, and ctl still names it.
    a.world().remove<engine::AnimationPlayer>(model);
    a.world().get_mut<Moving>(e)->moving = true;
    a.frames(2);
    // Moving is set, so a character still being driven would have switched to Walk.
    EXPECT_EQ(t::component<AnimCtl>(a.world(), e).state, AnimState::Idle) << "no player: no longer driven";
    EXPECT_EQ(t::component<AnimCtl>(a.world(), e).player, model) << "and not searched again";
}

TEST(CharacterAnim, mob_attacker_ids_are_unsigned_decimal_with_an_optional_plus) {
    struct Case {
        const char* text;
        std::optional<uint32_t> id;
    };
    // The whole text has to be a number that fits 32 bits. 4294967295 is the largest, and one more
    // is refused instead of wrapping to 0. Leading zeros are fine, while spaces, a minus, a second
    // sign or anything after the digits are not.
    const Case cases[] = {
        {"42", 42},   {"+42", 42}, {"0", 0},  {"4294967295", 4294967295u}, {"007", 7},  {"42x", {}},
        {"-42", {}},  {"", {}},    {"+", {}}, {"4294967296", {}},          {" 42", {}}, {"++42", {}},
        {"+-42", {}}, {"4.0", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(parse_mob_id(c.text), c.id) << "\"" << c.text << "\"";
}

TEST(CharacterAnim, attack_requests_reach_exactly_their_attacker) {
    struct Case {
        const char* name;
        FxEvent event;
        std::vector<std::string> attacking;
    };
    const auto attack = [](game::TargetType type, std::string id) {
        FxEvent::Attack a;
        a.attacker_type = type;
        a.attacker_id = std::move(id);
        return FxEvent{a};
    };
    using game::TargetType;
    // 4294967338 is 2^32 + 42, so an id cut down to 32 bits would wrongly hit mob 42. The text 42
    // also names a player here, which shows that the attacker's type is compared along with the
    // id.
    const Case cases[] = {
        {"a mob by its id", attack(TargetType::Mob, "42"), {"mob 42"}},
        {"a mob with a plus", attack(TargetType::Mob, "+42"), {"mob 42"}},
        {"a player by its whole key", attack(TargetType::Player, "ann:hero"), {"ann:hero"}},
        {"a player named like a mob id", attack(TargetType::Player, "42"), {"42"}},
        {"keys are compared byte for byte", attack(TargetType::Player, "ANN:HERO"), {}},
        {"an id that does not parse", attack(TargetType::Mob, "42x"), {}},
        {"a negative id", attack(TargetType::Mob, "-42"), {}},
        {"an id past 32 bits", attack(TargetType::Mob, "4294967338"), {}},
        {"an attacker without an actor", attack(TargetType::Mob, "7"), {}},
        {"an NPC attacker", attack(TargetType::Npc, "smith"), {}},
        {"a heal", FxEvent{FxEvent::Heal{{1, 2}, 5}}, {}},
        {"experience", FxEvent{FxEvent::Xp{{1, 2}, 5}}, {}},
    };
    for (const Case& c : cases) {
        engine::App app;
        app.add_message<FxEvent>();
        // The walk system is left out, so the attack mark stays set and can be read after the
        // frame.
        app.add_systems(engine::Schedule::Update, engine::system<trigger_attack_anims>());
        engine::World& world = app.world();
        const std::vector<std::pair<std::string, EntityId>> actors = {
            {"mob 42", EntityId::Mob{42}},
            {"ann:hero", EntityId::Player{"ann:hero"}},
            {"42", EntityId::Player{"42"}}};
        std::vector<std::string> got;
        std::vector<Entity> entities;
        for (const auto& [name, id] : actors) entities.push_back(world.spawn(id, AnimCtl{}));
        // Has no AnimCtl, so a request naming it has nothing to mark.
        world.spawn(EntityId{EntityId::Npc{"smith"}});
        world.resource_mut<engine::Messages<FxEvent>>().write(c.event);
        app.update();
        for (std::size_t i = 0; i < actors.size(); ++i) {
            // Every actor is asked, so a request that also reached a wrong one fails the
            // comparison.
            if (t::component<AnimCtl>(world, entities[i]).attack) got.push_back(actors[i].first);
        }
        EXPECT_EQ(got, c.attacking) << c.name;
    }
}

// The hero models of the asset pack: their animation player is found on the rig and the clips move bones.
TEST(CharacterAnim, a_preview_hero_is_animated_in_the_character_list_and_nowhere_else_off_the_world) {
    t::WorldApp w;
    // Needed on top of the world app, because this case checks that bones really move and not just
    // which clip is chosen.
    w.app.add_plugins(engine::animation_plugin);
    w.load_everything();
    engine::World& world = w.world();
    // Spawns the hero by hand with the pack's own scene and clips, marked as a preview and without
    // an EntityId.
    const auto spawn_hero = [&] {
        const HeroAssets hero = world.resource<WorldAssets>().hero_for("Rogue");
        AnimClips clips;
        for (std::size_t slot = 0; slot < ANIM_SLOT_COUNT; ++slot) clips.slots[slot] = hero.clips[slot];
        return world.spawn(engine::SceneRoot{hero.scene}, engine::Transform{}, clips, AnimCtl{}, Moving{},
                           GearAttach{}, PreviewEquipment{});
    };
    const Entity idle_in_intro = spawn_hero();
    w.frames(3);
    EXPECT_FALSE(t::component<AnimCtl>(world, idle_in_intro).player) << "the intro animates nothing";

    w.go(AppState::Characters);
    // A second hero, spawned after the state change; the one from the intro is not looked at
    // again.
    const Entity hero = spawn_hero();
    w.frames(3);
    const AnimCtl& ctl = t::component<AnimCtl>(world, hero);
    // Stops here on failure, since the next line dereferences the player.
    ASSERT_TRUE(ctl.player);
    EXPECT_EQ(t::component<engine::Name>(world, *ctl.player).value, "body_rogue") << "the rig's root";
    EXPECT_EQ(playing(world, hero), (Playing{ANIM_IDLE, true}));

    // The walk swings the legs.
    world.get_mut<Moving>(hero)->moving = true;
    w.frames(1);
    EXPECT_EQ(playing(world, hero), (Playing{ANIM_WALK, true}));
    // Starts as a placeholder, so the assertion after the loop can tell whether a leg was found.
    Entity leg;
    for (auto [e, name] : world.query<Entity, const engine::Name&>()) {
        const engine::Parent* parent = world.get<engine::Parent>(e);
        if (name.value == "leg_l_pivot" && parent) leg = e;
    }
    ASSERT_FALSE(leg.is_placeholder());
    std::vector<glm::quat> swings;
    // Six samples three frames apart, spread over part of the walk.
    for (int i = 0; i < 6; ++i) {
        w.frames(3);
        swings.push_back(t::component<engine::Transform>(world, leg).rotation);
    }
    // Compares samples six frames apart, twice, so one jump into a new pose is not enough to pass.
    EXPECT_NE(swings.front(), swings[2]);
    EXPECT_NE(swings[2], swings[4]);
}

TEST(CharacterAnim, snapshots_and_attack_requests_drive_the_actors_of_the_world) {
    t::WorldApp w;
    w.load_everything();
    engine::World& world = w.world();
    // These two make ann:hero the local player, so the case covers the player's own actor as well
    // as a mob.
    world.resource_mut<Session>().account = "ann";
    world.resource_mut<Session>().character = "hero";
    w.go(AppState::Game);
    const game::Vec2 p{100.5f, 300.5f};
    t::receive(world, t::snapshot({t::character("ann:hero", "Warrior", p),
                                   t::mob(3, game::MobKind::Orc, {104, 300})}));
    w.frames(15);  // new actors count as walking for the first 0.18 s
    Entity hero, orc;
    // Just two actors carry an AnimCtl, so whatever is not the mob is the hero.
    for (auto [e, id] : world.query<Entity, const EntityId&, engine::With<AnimCtl>>()) {
        (std::holds_alternative<EntityId::Mob>(id.value) ? orc : hero) = e;
    }
    EXPECT_EQ(playing(world, hero), (Playing{ANIM_IDLE, true}));
    EXPECT_EQ(playing(world, orc), (Playing{ANIM_IDLE, true}));

    // Half a unit and one unit are short enough to glide; a jump beyond 2.5 units would leave no
    // walk to see.
    t::receive(world, t::snapshot({t::character("ann:hero", "Warrior", {p.x + 0.5f, p.y}),
                                   t::mob(3, game::MobKind::Orc, {105, 300})}));
    w.frames(1);
    EXPECT_EQ(playing(world, hero), (Playing{ANIM_WALK, true}));
    EXPECT_EQ(playing(world, orc), (Playing{ANIM_WALK, true}));

    FxEvent::Attack swing;
    swing.attacker_type = game::TargetType::Mob;
    // Events carry the id as text; it has to parse to the number 3 of the orc.
    swing.attacker_id = "3";
    world.resource_mut<engine::Messages<FxEvent>>().write(FxEvent{swing});
    w.frames(1);
    EXPECT_EQ(playing(world, orc), (Playing{ANIM_ATTACK, false}));
    w.frames(60);
    EXPECT_EQ(playing(world, hero), (Playing{ANIM_IDLE, true})) << "arrived and standing";

    // The position is the one the hero has already reached, so sitting is the only change for it.
    t::receive(world, t::snapshot({t::character("ann:hero", "Warrior", {p.x + 0.5f, p.y}, 0.0f, true)}));
    w.frames(1);
    EXPECT_EQ(playing(world, hero), (Playing{ANIM_SEATED, true}));
}

}  // namespace
}  // namespace client
