/*
 * Runs the animation system in a small app with a fixed time step and reads the resulting
 * transforms. The fixture builds a model with two clips that move the same node in different
 * directions, so the axis that changed tells which clip posed it. The tests start clips through
 * the model's player, call update and compare positions worked out from the clip times. The first
 * update has a delta of zero, so n updates leave a clip that has been playing since then at (n -
 * 1) * 0.25 s.
 */
#include "engine/anim/animation_system.h"

#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

#include "ecs/test_helpers.h"
#include "engine/app/app.h"

namespace engine {
namespace {

AnimationCurve translation(std::string target, std::vector<float> times, std::vector<glm::vec3> points) {
    AnimationCurve c;
    c.target_name = std::move(target);
    c.property = AnimatedProperty::Translation;
    c.interpolation = Interpolation::Linear;
    c.times = std::move(times);
    // Curve values are vec4 for all properties; a translation leaves w at 0.
    for (const glm::vec3& p : points) c.values.emplace_back(p, 0.0f);
    return c;
}

AnimationClip clip(float duration, std::vector<AnimationCurve> curves) {
    return AnimationClip{"", duration, std::move(curves)};
}

// A model whose "hips" a walk clip (looping, 1 s along +x) and an attack clip (once, 0.5 s up +y) move,
// with a gear model in its hand that has its own player and its own node named "hips".
struct Fixture {
    App app;
    Handle<AnimationClip> walk_clip = Handle<AnimationClip>::make_new();
    Handle<AnimationClip> attack_clip = Handle<AnimationClip>::make_new();
    AnimationNodeIndex walk = 0;
    AnimationNodeIndex attack = 0;
    Entity model;
    Entity hips;
    Entity gear_hips;

    // Without load_walk the walk clip's handle is still put into the graph, but no clip is stored
    // under it until insert_walk is called.
    explicit Fixture(bool load_walk = true) {
        app.add_plugins(time_plugin, transform_plugin, animation_plugin);
        // A quarter second per update, whatever the real time, makes the expected positions exact
        // fractions of the clips.
        app.insert_resource(ManualTimeStep{0.25});
        World& w = app.world();
        auto& clips = w.resource_mut<Assets<AnimationClip>>();
        if (load_walk) insert_walk();
        clips.insert(attack_clip, clip(0.5f, {translation("hips", {0.0f, 0.5f}, {{0, 0, 0}, {0, 2, 0}})}));

        const std::vector<Handle<AnimationClip>> list = {walk_clip, attack_clip};
        AnimationGraphFromClips built = animation_graph_from_clips(list);
        walk = built.nodes[0];
        attack = built.nodes[1];
        const Handle<AnimationGraph> graph =
            w.resource_mut<Assets<AnimationGraph>>().add(std::move(built.graph));

        model = w.spawn(Name{"model"}, Transform{}, AnimationPlayer{}, AnimationGraphHandle{graph});
        const Entity hand = w.spawn(Name{"hand_r"}, Transform{});
        w.add_child(model, hand);
        hips = w.spawn(Name{"hips"}, Transform{});
        w.add_child(model, hips);
        // Met before the model's own hips in a depth-first walk.
        const Entity gear = w.spawn(Name{"sword"}, Transform{}, AnimationPlayer{});
        w.add_child(hand, gear);
        // Starts at z = 7, a place neither clip writes, so any pose that leaks into the gear
        // shows.
        gear_hips = w.spawn(Name{"hips"}, Transform::from_xyz(0, 0, 7));
        w.add_child(gear, gear_hips);
    }

    // Covers 4 units in 1 s, so one step of 0.25 s moves the hips by 1.
    void insert_walk() {
        app.world().resource_mut<Assets<AnimationClip>>().insert(
            walk_clip, clip(1.0f, {translation("hips", {0.0f, 1.0f}, {{0, 0, 0}, {4, 0, 0}})}));
    }
    // Looked up anew on each call, so the tests need not keep a reference to the component across
    // an update.
    AnimationPlayer& player() {
        AnimationPlayer* p = app.world().get_mut<AnimationPlayer>(model);
        if (p == nullptr) throw std::runtime_error("the model lost its player");
        return *p;
    }
    glm::vec3 hips_at() const { return testing::component<Transform>(app.world(), hips).translation; }
};

TEST(AnimationSystem, RepeatingClipMovesTargetsAndLoops) {
    Fixture f;
    play(f.player(), f.walk).repeat = true;

    // The clip times are 0, 0.25, 0.5, 0.75, 1.0 and 1.25 s; at 1.0 the clip wraps to its start,
    // which gives x = 0 again.
    const std::vector<float> expected_x = {0.0f, 1.0f, 2.0f, 3.0f, 0.0f, 1.0f};  // frames of 0, then 0.25 s
    for (float x : expected_x) {
        f.app.update();
        EXPECT_NEAR(f.hips_at().x, x, 1e-5f);
        // Written before propagation, so this frame's global transform already shows it.
        EXPECT_NEAR(testing::component<GlobalTransform>(f.app.world(), f.hips).translation().x, x, 1e-5f);
    }
    EXPECT_FALSE(f.player().active.at(f.walk).finished);
    // The gear's node has the right name and lies below the model, but it belongs to the gear's
    // own player and must stay put.
    EXPECT_EQ(testing::component<Transform>(f.app.world(), f.gear_hips).translation, glm::vec3(0, 0, 7));
}

TEST(AnimationSystem, AModelInACulledSubtreeKeepsItsPoseWhileItsClockRunsOn) {
    Fixture f;
    World& w = f.app.world();
    // The flag sits on a parent of the model, so the system has to find it further up the tree.
    const Entity actor = w.spawn(Transform{}, SubtreeCulling{2.0f});
    w.add_child(actor, f.model);
    play(f.player(), f.walk).repeat = true;
    f.app.update();
    f.app.update();
    EXPECT_NEAR(f.hips_at().x, 1.0f, 1e-5f);

    // Set by hand, as no camera or renderer takes part here.
    w.get_mut<SubtreeCulling>(actor)->culled = true;
    f.app.update();
    f.app.update();
    EXPECT_NEAR(f.hips_at().x, 1.0f, 1e-5f) << "not posed while culled";
    w.get_mut<SubtreeCulling>(actor)->culled = false;
    f.app.update();
    // The clock went through 0.5 and 0.75 s while culled and now reaches 1 s, so x is 0. Had it
    // stopped, this update would show 0.5 s and x = 2.
    EXPECT_NEAR(f.hips_at().x, 0.0f, 1e-5f) << "the pose of the clip's time: 1 s, looped";
}

TEST(AnimationSystem, OnceClipFinishesAndHoldsItsLastPose) {
    Fixture f;
    play(f.player(), f.attack);
    f.app.update();  // the first frame has no delta
    // 0.25 s is half of the clip, hence half of its 2 units.
    f.app.update();
    EXPECT_NEAR(f.hips_at().y, 1.0f, 1e-5f);
    EXPECT_FALSE(f.player().active.at(f.attack).finished);
    // The clock reaches the end at 0.5 s with the first of these updates; the other two check that
    // the pose is held there.
    for (int i = 0; i < 3; ++i) f.app.update();
    EXPECT_TRUE(f.player().active.at(f.attack).finished);
    EXPECT_NEAR(f.hips_at().y, 2.0f, 1e-5f);
}

TEST(AnimationSystem, HardCutStartsTheNewClipFromItsBeginning) {
    Fixture f;
    play(f.player(), f.walk).repeat = true;
    // Two steps after the empty first frame make 0.5 s, hence x = 2.
    for (int i = 0; i < 3; ++i) f.app.update();
    EXPECT_NEAR(f.hips_at().x, 2.0f, 1e-5f);

    stop_all(f.player());
    play(f.player(), f.attack);
    // The attack starts at 0 and gets this frame's 0.25 s at once, so y is already 1.
    f.app.update();
    EXPECT_NEAR(f.hips_at().y, 1.0f, 1e-5f);
    EXPECT_NEAR(f.hips_at().x, 0.0f, 1e-5f);  // the attack curve sets the whole translation

    stop_all(f.player());
    f.app.update();
    EXPECT_NEAR(f.hips_at().y, 1.0f, 1e-5f);  // nothing playing leaves the pose alone
}

TEST(AnimationSystem, UnloadedClipWaitsWithoutAdvancing) {
    Fixture f(/*load_walk=*/false);
    play(f.player(), f.walk).repeat = true;
    f.app.update();
    f.app.update();
    // The second update had a delta of 0.25 s, so a time of 0 shows that the clock waits for the
    // clip.
    EXPECT_EQ(f.player().active.at(f.walk).seek_time, 0.0f);
    EXPECT_EQ(f.hips_at(), glm::vec3(0.0f));

    f.insert_walk();
    f.app.update();
    // One step after loading gives x = 1. Had the waiting time counted, the clip would be at 0.5 s
    // and x = 2.
    EXPECT_NEAR(f.hips_at().x, 1.0f, 1e-5f);
}

TEST(AnimationSystem, TargetsAreBoundOnceTheFirstTimeAClipPoses) {
    Fixture f;
    play(f.player(), f.walk).repeat = true;
    f.app.update();
    f.app.update();
    EXPECT_NEAR(f.hips_at().x, 1.0f, 1e-5f);

    // Renamed, the bound node still moves; a newcomer of the old name is not looked for.
    World& w = f.app.world();
    // From here on the name "hips" leads to the newcomer, while the walk clip's binding still
    // holds the old entity.
    w.insert(f.hips, Name{"renamed"});
    const Entity newcomer = w.spawn(Name{"hips"}, Transform{});
    w.add_child(f.model, newcomer);
    f.app.update();
    EXPECT_NEAR(f.hips_at().x, 2.0f, 1e-5f);
    EXPECT_EQ(testing::component<Transform>(w, newcomer).translation, glm::vec3(0.0f));

    // Another clip is bound when it first poses, to the model as it is then.
    stop_all(f.player());
    play(f.player(), f.attack);
    f.app.update();
    EXPECT_NEAR(testing::component<Transform>(w, newcomer).translation.y, 1.0f, 1e-5f);
    EXPECT_NEAR(f.hips_at().y, 0.0f, 1e-5f);
    // One binding for each clip that has posed; the walk's outlives stop_all.
    EXPECT_EQ(f.player().bound.size(), 2u);
}

TEST(AnimationSystem, GraphsNoModelHoldsAreReleased) {
    Fixture f;
    // Takes the id and not the handle, because a handle kept here would itself hold the graph. The
    // fixture's own handle ended with its constructor, which leaves the one on the model.
    const AssetId graph = testing::component<AnimationGraphHandle>(f.app.world(), f.model).handle.id();
    f.app.update();
    EXPECT_TRUE(f.app.world().resource<Assets<AnimationGraph>>().contains(graph));
    f.app.world().despawn(f.model);
    // The release happens during an update, not at the moment of the despawn.
    f.app.update();
    EXPECT_FALSE(f.app.world().resource<Assets<AnimationGraph>>().contains(graph));
}

}  // namespace
}  // namespace engine
