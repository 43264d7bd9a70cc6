/*
 * Checks the entity tree that grows below a SceneRoot once its scene is available. Most tests
 * write a glTF file into a temporary folder, load one of its scenes through the AssetServer and
 * run frames until the root carries a SceneInstance; one test puts scenes straight into
 * Assets<Scene> and needs no loading. The tree is then read in two ways: by name, one level at a
 * time, and through SceneInstance::nodes, which is indexed by the node's number in the file.
 */
#include "engine/scene/scene_spawner.h"

#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "assets/gltf_fixture.h"
#include "ecs/test_helpers.h"
#include "engine/anim/animation_player.h"
#include "engine/app/app.h"
#include "engine/assets/asset_plugin.h"
#include "engine/ecs/name.h"
#include "engine/render/render_plugin.h"
#include "engine/scene/model_bounds.h"
#include "engine/transform/transform.h"

namespace engine {
namespace {

// Gives each test its own app and a folder that already holds thing.glb when the AssetPlugin is
// pointed at it. Tests may write more files below root_ before they load them.
class SceneSpawnerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        root_ = testing::make_temp_folder("scene_spawner");
        testing::write_file(root_ / "models/thing.glb", testing::make_test_glb());
        app_.add_plugins(AssetPlugin{root_}, transform_plugin, scene_plugin);
    }
    void TearDown() override { std::filesystem::remove_all(root_); }

    // Frames until the scene root has its instance (the load runs on a worker thread).
    const SceneInstance* spawn(Entity root) {
        // The loop is bounded: a scene that does not arrive ends it after 5000 rounds of at least
        // 1 ms, and the caller gets null instead of a hang. Callers therefore assert on the result
        // before they use it.
        for (int i = 0; i < 5000 && !app_.world().get<SceneInstance>(root); ++i) {
            app_.update();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        app_.update();  // global transforms of the new entities
        // Looked up again after the last update, so the pointer handed out is not one taken before
        // that frame's changes.
        return app_.world().get<SceneInstance>(root);
    }

    // Searches direct children, not deeper levels, and returns the first match. A parent without
    // children and a name that is not found both give Entity{}, which the tests tell apart from a
    // hit with is_placeholder().
    Entity child_named(Entity parent, std::string_view name) {
        const Children* children = app_.world().get<Children>(parent);
        if (!children) return Entity{};
        for (const Entity c : *children) {
            const Name* n = app_.world().get<Name>(c);
            if (n && n->value == name) return c;
        }
        return Entity{};
    }

    std::filesystem::path root_;
    App app_;
};

TEST_F(SceneSpawnerTest, scene_becomes_named_node_entities_with_mesh_children) {
    const Handle<Scene> scene =
        app_.world().resource_mut<AssetServer>().load<Scene>("models/thing.glb#Scene0");
    const Entity root = app_.world().spawn(SceneRoot{scene}, Transform::from_xyz(10, 0, 0));
    const SceneInstance* instance = spawn(root);
    ASSERT_NE(instance, nullptr);

    const Entity node_root = child_named(root, "root");
    ASSERT_FALSE(node_root.is_placeholder());
    // The instance has a slot for nodes outside the spawned scene too, which keeps file indices
    // valid: slot 0 is "root", and slot 3 stays a placeholder.
    EXPECT_EQ(instance->nodes[0], node_root);
    EXPECT_TRUE(instance->nodes[3].is_placeholder()) << "\"lonely\" belongs to the other scene";
    const Transform* t = app_.world().get<Transform>(node_root);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->translation, glm::vec3(1, 2, 3));
    EXPECT_EQ(t->scale, glm::vec3(2));

    const Entity body = child_named(node_root, "body");
    const Entity hat = child_named(node_root, "hat");
    ASSERT_FALSE(body.is_placeholder());
    ASSERT_FALSE(hat.is_placeholder());
    // Each primitive is a child entity with mesh and material.
    const Children* hat_children = app_.world().get<Children>(hat);
    ASSERT_NE(hat_children, nullptr);
    ASSERT_EQ(hat_children->size(), 1u);
    const Entity hat_mesh = *hat_children->begin();
    EXPECT_NE(app_.world().get<Mesh3d>(hat_mesh), nullptr);
    EXPECT_NE(app_.world().get<MeshMaterial3d>(hat_mesh), nullptr);
    // The hat sits 1 up inside "root" (x2 scale, turned) below the scene root at x = 10.
    const GlobalTransform* g = app_.world().get<GlobalTransform>(hat_mesh);
    ASSERT_NE(g, nullptr);
    // x is 10 + 1 = 11 and y is 2 + 2 * 1 = 4: the node's own offset is not scaled, but the hat's
    // is, and the turn leaves the up direction alone.
    EXPECT_NEAR(g->translation().x, 11.0f, 1e-4f);
    EXPECT_NEAR(g->translation().y, 4.0f, 1e-4f);

    const Children* body_children = app_.world().get<Children>(body);
    ASSERT_NE(body_children, nullptr);
    const SkinnedMesh* skinned = app_.world().get<SkinnedMesh>(*body_children->begin());
    ASSERT_NE(skinned, nullptr);
    // Joint numbers from the file have become entities, in the skin's order. The order matters
    // because vertices refer to joints by position in this list.
    EXPECT_EQ(skinned->joints, (std::vector<Entity>{node_root, body}));
}

TEST_F(SceneSpawnerTest, animated_roots_get_a_player_and_every_mesh_its_bounds) {
    auto& server = app_.world().resource_mut<AssetServer>();
    const Entity animated = app_.world().spawn(SceneRoot{server.load<Scene>("models/thing.glb#Scene0")});
    const Entity still = app_.world().spawn(SceneRoot{server.load<Scene>("models/thing.glb#Scene1")});
    // Both roots already wait for their scenes here, so the frames run for the first one also move
    // the second one along.
    ASSERT_NE(spawn(animated), nullptr);
    ASSERT_NE(spawn(still), nullptr);
    World& w = app_.world();

    const Entity node_root = child_named(animated, "root");
    // The player belongs on the scene's top node, neither on the SceneRoot entity above it nor on
    // the nodes the clip moves.
    EXPECT_TRUE(w.has<AnimationPlayer>(node_root)) << "the clip moves nodes below it";
    EXPECT_FALSE(w.has<AnimationPlayer>(child_named(node_root, "body")));
    EXPECT_FALSE(w.has<AnimationPlayer>(child_named(still, "lonely"))) << "no clip moves it";

    for (const char* name : {"body", "hat"}) {
        const Entity mesh = testing::component<Children>(w, child_named(node_root, name))[0];
        const MeshBounds* bounds = w.get<MeshBounds>(mesh);
        ASSERT_NE(bounds, nullptr) << name;
        // The expected box is computed afresh from the stored mesh, so the test holds no numbers
        // that depend on the fixture's geometry.
        const Mesh* stored = w.resource<Assets<Mesh>>().get(testing::component<Mesh3d>(w, mesh).handle);
        ASSERT_NE(stored, nullptr);
        EXPECT_EQ(bounds->local, compute_aabb(*stored)) << name;
    }
}

TEST_F(SceneSpawnerTest, spawns_once_and_waits_for_its_scene) {
    Handle<Scene> made = app_.world().resource_mut<Assets<Scene>>().add(Scene{});
    const Handle<Scene> pending = Handle<Scene>::make_new();  // never loaded
    const Entity waiting = app_.world().spawn(SceneRoot{pending});
    Scene one_node;
    one_node.nodes.push_back(
        SceneNode{"only", glm::vec3(0), glm::quat(1, 0, 0, 0), glm::vec3(1), {}, {}, {}});
    one_node.roots = {0};
    // Replaces the empty scene under the same handle before the first update, so the spawner meets
    // the one-node version.
    app_.world().resource_mut<Assets<Scene>>().insert(made, one_node);
    const Entity ready = app_.world().spawn(SceneRoot{made});
    // Nothing is loaded from disk here, so a fixed number of frames is enough. Running more than
    // one gives a repeated spawn the chance to show up as a second child.
    for (int i = 0; i < 3; ++i) app_.update();
    EXPECT_EQ(app_.world().get<SceneInstance>(waiting), nullptr);
    const Children* children = app_.world().get<Children>(ready);
    ASSERT_NE(children, nullptr);
    EXPECT_EQ(children->size(), 1u) << "spawned in one step and only once";
}

TEST_F(SceneSpawnerTest, a_very_deep_node_chain_spawns_whole) {
    // Far deeper than a walk that recursed once per level could go on the call stack.
    constexpr int kDepth = 30000;
    tinygltf::Model chain;
    chain.asset.version = "2.0";
    chain.nodes.resize(kDepth);
    // Node i gets i + 1 as its one child and the last node gets none, so a node's index equals its
    // depth. The parent checks below rely on that.
    for (int i = 0; i + 1 < kDepth; ++i) chain.nodes[static_cast<std::size_t>(i)].children = {i + 1};
    chain.nodes.back().name = "deepest";
    chain.scenes.emplace_back().nodes = {0};
    testing::write_file(root_ / "models/chain.glb", testing::write_model(chain, true));

    const Handle<Scene> scene =
        app_.world().resource_mut<AssetServer>().load<Scene>("models/chain.glb#Scene0");
    const Entity root = app_.world().spawn(SceneRoot{scene}, Transform{});
    const SceneInstance* instance = spawn(root);
    ASSERT_NE(instance, nullptr);
    ASSERT_EQ(instance->nodes.size(), static_cast<std::size_t>(kDepth));
    // Samples levels 1, 15000 and 29999. Level 0 is left out because its parent is the scene root
    // entity, which has no slot in nodes.
    for (const int level : {1, kDepth / 2, kDepth - 1}) {
        const Parent* parent = app_.world().get<Parent>(instance->nodes[static_cast<std::size_t>(level)]);
        ASSERT_NE(parent, nullptr) << level;
        EXPECT_EQ(parent->entity, instance->nodes[static_cast<std::size_t>(level - 1)]) << level;
    }
    const Name* deepest = app_.world().get<Name>(instance->nodes.back());
    EXPECT_EQ(deepest ? deepest->value : "", "deepest");
}

}  // namespace
}  // namespace engine
