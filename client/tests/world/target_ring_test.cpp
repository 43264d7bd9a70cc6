/*
 * Checks the ground ring that marks the current target: its two meshes, how it follows or hides,
 * and when it exists at all. Most cases run on a small app with just the spawn and update systems:
 * a test writes the CurrentTarget resource, runs one frame and reads back the ring's transform,
 * visibility and material colours. Target ids arrive as strings while actors carry typed EntityId
 * components, so the table mixes well-formed, malformed and look-alike ids. The last test uses
 * testing::HudApp instead, to see the ring come and go with the application state.
 */
#include "world/target_ring.h"

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "common/hud_app.h"
#include "common/world_app.h"
#include "engine/ecs/hierarchy.h"
#include "engine/render/render_plugin.h"
#include "map/island_map.h"

namespace client {
namespace {

using game::TargetType;

// Every triangle of the mesh faces up: wound counter-clockwise seen from above.
void expect_faces_up(const engine::Mesh& mesh) {
    // The loop reads three indices at a time, so whole triangles are required first. A failed
    // ASSERT leaves just this helper, and the calling test carries on.
    ASSERT_EQ(engine::index_count(mesh) % 3, 0u);
    for (std::size_t i = 0; i < engine::index_count(mesh); i += 3) {
        const glm::vec3 a = mesh.positions.at(engine::index_at(mesh, i));
        const glm::vec3 b = mesh.positions.at(engine::index_at(mesh, i + 1));
        const glm::vec3 c = mesh.positions.at(engine::index_at(mesh, i + 2));
        // The y part of the cross product is positive when a, b, c run counter-clockwise from
        // above: edges (0, 0, 1) and (1, 0, 0) give 1 * 1 - 0 * 0 = 1. The strict comparison also
        // rejects triangles without area.
        EXPECT_GT(glm::cross(b - a, c - a).y, 0.0f) << "triangle " << i / 3;
    }
    for (const glm::vec3& n : mesh.normals) EXPECT_EQ(n, glm::vec3(0.0f, 1.0f, 0.0f));
}

// The counts fit 48 segments whose closing rim point is stored twice: the disc has 1 + 49 = 50
// vertices and one triangle per segment, the band 2 * 49 = 98 vertices and two triangles per
// segment.
TEST(TargetRing, disc_and_band_lie_flat_and_face_up) {
    const engine::Mesh disc = ring_disc_mesh();
    EXPECT_EQ(disc.positions.size(), 50u);
    EXPECT_EQ(engine::index_count(disc), 48u * 3);
    EXPECT_NEAR(glm::length(disc.positions[1]), 0.91f, 1e-6f);
    expect_faces_up(disc);
    const engine::Mesh band = ring_band_mesh();
    EXPECT_EQ(band.positions.size(), 98u);
    EXPECT_EQ(engine::index_count(band), 96u * 3);
    EXPECT_NEAR(glm::length(band.positions[97]), 1.05f, 1e-6f);
    expect_faces_up(band);
}

// The ring's two systems alone over a few actors; the ring is spawned in the first frame.
struct RingRig {
    engine::App app;
    RingRig() {
        // No plugin adds these resources here, so they go in by hand before the first update runs
        // the systems.
        engine::World& w = app.world();
        w.init_resource<CurrentTarget>();
        w.init_resource<DepletedNodes>();
        w.init_resource<engine::Assets<engine::Mesh>>();
        w.init_resource<engine::Assets<engine::StandardMaterial>>();
        // Each actor's drawn position lags its server position, which the ring follows.
        const auto actor = [&](EntityId id, glm::vec2 at) {
            // Both sources carry a telltale: following the Transform would put mob 3 at x = 166.5
            // instead of 167.5, and copying the height of RenderTarget would give y = 9 instead of
            // the ground's.
            w.spawn(std::move(id), RenderTarget{{at.x, 9.0f, at.y}},
                    engine::Transform::from_xyz(at.x - 1.0f, 0.0f, at.y));
        };
        actor(EntityId::Mob{3}, {167.5f, 503.0f});
        actor(EntityId::Corpse{7}, {151.5f, 501.5f});
        actor(EntityId::Player{"bob:bree"}, {158.3f, 498.2f});
        actor(EntityId::Npc{"smith"}, {157.5f, 500.5f});
        actor(EntityId::Npc{"3"}, {100.0f, 100.0f});  // an NPC whose id reads like the mob's
        app.add_systems(engine::Schedule::Startup, engine::system<spawn_target_ring>());
        app.add_systems(engine::Schedule::Update, engine::system<update_target_ring>());
        app.update();
    }
    engine::World& world() { return app.world(); }
    engine::Entity ring() { return testing::single_with<TargetRing>(world()); }
    bool shown() {
        return testing::component<engine::Visibility>(world(), ring()) != engine::Visibility::Hidden;
    }
    glm::vec3 at() { return testing::component<engine::Transform>(world(), ring()).translation; }
    // Reads the colour from the material asset through the handles in RingMats, so that resource
    // has to be present.
    engine::Color colour(bool band) {
        const RingMats& mats = world().resource<RingMats>();
        return testing::asset<engine::StandardMaterial>(world(), band ? mats.band : mats.disc).base_color;
    }
    // Runs one frame after setting the target, so the accessors then show what the update system
    // made of it.
    void target(TargetType type, std::string id) {
        world().resource_mut<CurrentTarget>() = CurrentTarget{type, std::move(id)};
        app.update();
    }
};

engine::Color srgb(float r, float g, float b, float a) {
    return engine::Color::srgb(r, g, b, a);
}

TEST(TargetRing, follows_the_target_in_its_kind_s_colour_or_hides) {
    // The expected height comes from the map at that point, raised by 0.12, and not from the
    // actor.
    const auto ground = [](float x, float z) { return glm::vec3(x, game::ground_height(x, z) + 0.12f, z); };
    struct Row {
        const char* name;
        TargetType type;
        std::string id;
        std::optional<glm::vec3> at;   // none: hidden
        std::optional<glm::vec3> rgb;  // sRGB
        // False where the update itself must clear CurrentTarget, which is more than hiding the
        // ring.
        bool target_kept = true;
    };
    const glm::vec3 red{1.0f, 0.22f, 0.12f}, green{0.3f, 0.9f, 0.3f}, gold{1.0f, 0.78f, 0.2f},
        blue{0.3f, 0.55f, 1.0f};
    // Numeric ids must parse as a whole: "+3" finds mob 3, while "3a" finds nothing. The kind
    // counts too, so corpse "3" does not match the mob, and a player key must match to its last
    // letter. A node is placed from its id alone, at the tile plus a half: "12,-3" gives (12.5,
    // -2.5).
    const std::vector<Row> rows = {
        {"a mob, red, at its server position", TargetType::Mob, "3", ground(167.5f, 503.0f), red},
        {"a mob by +3", TargetType::Mob, "+3", ground(167.5f, 503.0f), red},
        {"a corpse, gold", TargetType::Corpse, "7", ground(151.5f, 501.5f), gold},
        {"a player, blue", TargetType::Player, "bob:bree", ground(158.3f, 498.2f), blue},
        {"an NPC, blue", TargetType::Npc, "smith", ground(157.5f, 500.5f), blue},
        {"a node, green, at its tile centre", TargetType::Node, "160,495", ground(160.5f, 495.5f), green},
        {"a node off the map", TargetType::Node, "12,-3", ground(12.5f, -2.5f), green},
        {"no target", TargetType::None, "", std::nullopt, std::nullopt},
        {"a mob id -3", TargetType::Mob, "-3", std::nullopt, std::nullopt},
        {"a mob id 3a", TargetType::Mob, "3a", std::nullopt, std::nullopt},
        {"a mob that is gone", TargetType::Mob, "99", std::nullopt, std::nullopt},
        {"a corpse that is a mob's number", TargetType::Corpse, "3", std::nullopt, std::nullopt},
        {"a player by another's key", TargetType::Player, "bob:bre", std::nullopt, std::nullopt},
        {"a node id with a second comma", TargetType::Node, "1,2,3", std::nullopt, std::nullopt},
        {"a depleted node is dropped", TargetType::Node, "140,480", std::nullopt, std::nullopt, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A fresh rig for each row keeps one row's ring and target from reaching the next.
        RingRig rig;
        // Set for every row though just the last one targets this tile; the other node rows show
        // that undepleted nodes still get a ring.
        rig.world().resource_mut<DepletedNodes>().tiles = {{140, 480}};
        rig.target(TargetType::Mob, "3");  // shown somewhere first, so hiding is seen
        rig.target(row.type, row.id);
        EXPECT_EQ(rig.shown(), row.at.has_value());
        if (row.at) {
            const glm::vec3 at = rig.at();
            EXPECT_NEAR(at.x, row.at->x, 1e-4f);
            EXPECT_NEAR(at.y, row.at->y, 1e-4f);
            EXPECT_NEAR(at.z, row.at->z, 1e-4f);
        } else {
            EXPECT_NEAR(rig.at().x, 167.5f, 1e-4f) << "hiding leaves the ring where it was";
        }
        if (row.rgb) {
            // Both parts share the target's colour and differ in opacity: the band is solid, the
            // disc has alpha 0.4.
            EXPECT_EQ(rig.colour(true), srgb(row.rgb->r, row.rgb->g, row.rgb->b, 1.0f));
            EXPECT_EQ(rig.colour(false), srgb(row.rgb->r, row.rgb->g, row.rgb->b, 0.4f));
        }
        const CurrentTarget& after = rig.world().resource<CurrentTarget>();
        // A target that matches nothing keeps its type and id while the ring is hidden; the
        // depleted node alone is reset to None with an empty id.
        EXPECT_EQ(after.target_type, row.target_kept ? row.type : TargetType::None);
        EXPECT_EQ(after.target_id, row.target_kept ? row.id : "");
    }
}

TEST(TargetRing, hides_when_the_target_dies_and_moves_without_its_materials) {
    RingRig rig;
    rig.target(TargetType::Mob, "3");
    EXPECT_TRUE(rig.shown());
    // Matches are collected first and despawned afterwards, so the world does not change while the
    // query walks it.
    std::vector<engine::Entity> mobs;
    for (auto [e, id] : rig.world().query<engine::Entity, const EntityId&>())
        if (id == EntityId{EntityId::Mob{3}}) mobs.push_back(e);
    for (engine::Entity e : mobs) rig.world().despawn(e);
    rig.app.update();
    EXPECT_FALSE(rig.shown());
    EXPECT_EQ(rig.world().resource<CurrentTarget>().target_id, "3") << "the target stays named";

    // The ring is hidden at this point, so seeing it at the corpse proves that showing and moving
    // do not depend on the materials.
    rig.world().remove_resource<RingMats>();
    rig.target(TargetType::Corpse, "7");
    EXPECT_TRUE(rig.shown());
    EXPECT_NEAR(rig.at().x, 151.5f, 1e-4f);
}

TEST(TargetRing, comes_and_goes_with_the_world) {
    testing::HudApp hud;
    EXPECT_EQ(hud.count<engine::With<TargetRing>>(), 1u);
    const engine::Entity ring = hud.single<TargetRing>();
    const auto* children = hud.world().get<engine::Children>(ring);
    ASSERT_TRUE(children);
    EXPECT_EQ(children->size(), 2u);
    for (engine::Entity part : *children) EXPECT_TRUE(hud.world().has<engine::NotShadowCaster>(part));
    EXPECT_EQ(hud.get<engine::Visibility>(ring), engine::Visibility::Hidden) << "no target yet";

    // Leaving for Characters must remove the ring, and coming back must spawn exactly one. The
    // entity held in ring names the removed one from here on.
    hud.go(AppState::Characters);
    EXPECT_EQ(hud.count<engine::With<TargetRing>>(), 0u);
    hud.go(AppState::Game);
    EXPECT_EQ(hud.count<engine::With<TargetRing>>(), 1u);
}

}  // namespace
}  // namespace client
