/*
 * Checks the preview ghost and the request of a house being placed, first through the plain
 * functions ghost_footprint and ghost_placeable, then through placement_system run frame by frame.
 * PlaceRig adds to the pointer rig the player entity and the ghost materials, and its only system
 * is placement_system, so a ghost or hint text in the world comes from it. A test starts a deed
 * with use_deed, feeds cursor, buttons and keys through frame, and then reads PlacingDeed, the
 * ghost entities and the messages sent. The order of frames matters: the first frame after
 * use_deed clears just_started, and until then a right click does not cancel.
 */
#include "world/placement.h"

#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "common/world_app.h"
#include "engine/ecs/hierarchy.h"
#include "items/house_rules.h"
#include "map/island_map.h"
#include "proto/client_message.h"
#include "world/game_entity.h"
#include "world/pointer_rig.h"

namespace client {
namespace {

using engine::KeyCode;
using engine::MouseButton;
using game::ClientMessage;
using game::HouseFacing;
using game::HouseKind;
using testing::PLAYER_AT;

// The spot nearest to the campfire where a house of this kind and turn may stand (the town is crowded:
// the nearest lie 8.5 to 10 units away).
game::Footprint free_spot(HouseKind kind, HouseFacing facing) {
    // The search starts with the reach as the distance to beat, so a spot exactly at
    // PLACEMENT_REACH or beyond is never taken. The strict comparison also keeps the first of two
    // equally near spots, which makes the result the same on every run.
    std::optional<game::Footprint> best;
    float best_distance = PLACEMENT_REACH;
    for (int32_t ty = 480; ty < 515; ++ty) {
        for (int32_t tx = 140; tx < 180; ++tx) {
            const game::Footprint fp = game::house_footprint_of(kind, facing, tx, ty);
            // Distance is measured to the middle of the footprint, not to its corner tile: a 2 x 3
            // house at (150, 490) counts from (151, 491.5).
            const float d = std::hypot(tx + fp.w / 2.0f - PLAYER_AT.x, ty + fp.h / 2.0f - PLAYER_AT.y);
            if (d < best_distance && game::house_spot_valid(fp, {})) {
                best = fp;
                best_distance = d;
            }
        }
    }
    // ADD_FAILURE marks the test as failed but does not stop it, so a default footprint is still
    // returned to the caller.
    if (!best) ADD_FAILURE() << "no free spot near the campfire";
    return best.value_or(game::Footprint{});
}

// The y of the result is the map's second axis, which is z in world space; half sizes stay
// fractional, so {99, 199, 2, 3} gives (100, 200.5).
glm::vec2 centre(const game::Footprint& fp) {
    return {fp.x + fp.w / 2.0f, fp.y + fp.h / 2.0f};
}

TEST(Placement, footprint_under_the_cursor) {
    // The corner is the cursor less half the size, rounded: 100.4 - 1 = 99.4 gives 99, and 200.6 -
    // 1.5 = 199.1 gives 199.
    EXPECT_EQ(ghost_footprint(HouseKind::House, false, 100.4f, 200.6f), (game::Footprint{99, 199, 2, 3}));
    EXPECT_EQ(ghost_footprint(HouseKind::Tavern, false, 10.0f, 10.0f), (game::Footprint{7, 8, 7, 4}));
    // The turn swaps width and depth before the halves are taken off, so the .5 moves to the other
    // axis: 10 - 2 = 8 and 10 - 3.5 = 6.5, which rounds to 7.
    EXPECT_EQ(ghost_footprint(HouseKind::Tavern, true, 10.0f, 10.0f), (game::Footprint{8, 7, 4, 7}));
    EXPECT_EQ(ghost_footprint(HouseKind::Chapel, true, 10.0f, 10.0f), (game::Footprint{7, 8, 6, 4}));
    // Halves round away from zero.
    EXPECT_EQ(ghost_footprint(HouseKind::House, false, 3.5f, 2.0f), (game::Footprint{3, 1, 2, 3}));
    // On the negative side -1.5 - 1 = -2.5 becomes -3 and -3 - 1.5 = -4.5 becomes -5. Rounding
    // halves upwards would give -2 and -4 here, while the positive case above could not show the
    // difference.
    EXPECT_EQ(ghost_footprint(HouseKind::House, false, -1.5f, -3.0f), (game::Footprint{-3, -5, 2, 3}));
    // Not a number gives 0; beyond the 32-bit range saturates.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Both special values go through one call, one on each axis, so an axis that handles only
    // ordinary numbers would show up.
    EXPECT_EQ(ghost_footprint(HouseKind::House, false, nan, -inf),
              (game::Footprint{0, std::numeric_limits<int32_t>::min(), 2, 3}));
    EXPECT_EQ(ghost_footprint(HouseKind::House, false, 1e30f, 0.0f).x, std::numeric_limits<int32_t>::max());
}

TEST(Placement, placeable_by_the_map_rule_within_reach_of_the_player) {
    const game::Footprint spot = free_spot(HouseKind::House, HouseFacing::South);
    // Puts the player on the footprint's own centre, so that reach cannot be the reason for a
    // refusal; the offset then moves the player away by a known distance.
    const auto near = [](const game::Footprint& fp, glm::vec2 offset = {}) {
        return std::optional(LocalPosition{"ann:hero", centre(fp) + offset});
    };
    // A path tile beside the town and the map's western edge.
    std::optional<game::Footprint> road;
    for (int32_t ty = 480; ty < 520 && !road; ++ty)
        for (int32_t tx = 140; tx < 180 && !road; ++tx)
            if (game::tile_kind(tx, ty) == game::TileKind::Path) road = game::Footprint{tx, ty, 2, 3};
    // The search above may end without a path tile, and the rows below dereference the result, so
    // the test has to stop here in that case.
    ASSERT_TRUE(road);
    const game::Footprint sea{160, 507, 2, 3};
    // One column of this footprint lies at x = -1, off the map, while its other column is at x =
    // 0.
    const game::Footprint edge{-1, 300, 2, 3};

    struct Row {
        const char* name;
        game::Footprint fp;
        std::optional<LocalPosition> local;
        std::vector<game::Footprint> houses;
        bool placeable;
    };
    // The limit of the reach is inclusive: the offset (6, 8) is exactly 10 units long and still
    // passes, while 10.01 does not. The neighbouring house starts at spot.x + 2, the first column
    // past the 2 wide footprint, so the two do not overlap and only the ring can refuse it.
    const std::vector<Row> rows = {
        {"a free grass spot by a road", spot, near(spot), {}, true},
        {"10.0 units from the player", spot, near(spot, {6.0f, 8.0f}), {}, true},
        {"10.01 units from the player", spot, near(spot, {0.0f, 10.01f}), {}, false},
        {"without a local player", spot, std::nullopt, {}, false},
        {"on a house", spot, near(spot), {spot}, false},
        {"beside a house, in its ring", spot, near(spot), {{spot.x + 2, spot.y, 2, 3}}, false},
        {"on a road", *road, near(*road), {}, false},
        {"in the sea", sea, near(sea), {}, false},
        {"over the map's edge", edge, near(edge), {}, false},
    };
    for (const Row& row : rows)
        EXPECT_EQ(ghost_placeable(row.fp, row.local, row.houses), row.placeable) << row.name;
}

// placement_system alone, with the local player beside the campfire and the catalogue's ghost materials.
struct PlaceRig : testing::PointerRig {
    // Kept as a member beside the inserted resource so that the tests can compare the ghost's
    // material with these handles.
    WorldAssets assets;

    PlaceRig() {
        engine::World& w = world();
        w.init_resource<engine::Assets<engine::Mesh>>();
        auto& materials = w.init_resource<engine::Assets<engine::StandardMaterial>>();
        // Both materials have the same default content; the tests tell valid from invalid by the
        // handle alone.
        assets.ghost_valid_material = materials.add(engine::StandardMaterial{});
        assets.ghost_invalid_material = materials.add(engine::StandardMaterial{});
        w.insert_resource(assets);
        // The map's y goes into the world's z, and the position's height is left at 0.
        w.spawn(EntityId{EntityId::Player{"ann:hero"}}, RenderTarget{{PLAYER_AT.x, 0.0f, PLAYER_AT.y}});
        app.add_systems(engine::Schedule::Update, engine::system<placement_system>());
    }

    PlacingDeed& placing() { return world().resource_mut<PlacingDeed>(); }
    // As the inventory's right click on a deed starts it.
    void use_deed(HouseKind kind) {
        // just_started is set along with the deed because the click that uses it is still down in
        // the next frame. A test that wants a right click to cancel has to run one frame first.
        PlacingDeed& p = placing();
        p.active = true;
        p.kind = kind;
        p.rotated = false;
        p.just_started = true;
    }
    // The cursor over a ground point of the placement plane.
    std::optional<glm::vec2> over(glm::vec2 ground) {
        // Goes through the rig's camera to a screen point, so the system has to turn the cursor
        // back into a ground point itself. The height must be the plane's, or the ray would meet
        // the plane at another x and z.
        return screen({ground.x, PLACEMENT_PLANE_Y, ground.y});
    }
    std::optional<glm::vec2> over(const game::Footprint& fp) { return over(centre(fp)); }

    engine::Entity ghost() {
        // A missing ghost fails the test without ending it, and the default entity stands in for
        // the rest of the call.
        EXPECT_TRUE(placing().ghost.has_value());
        return placing().ghost.value_or(engine::Entity{});
    }
    std::size_t ghosts() { return world().query<engine::Entity, engine::With<HouseGhost>>().count(); }
    const engine::Transform& ghost_transform() {
        return testing::component<engine::Transform>(world(), ghost());
    }
    // The material of the slab and of every child, when they all share one.
    std::optional<engine::Handle<engine::StandardMaterial>> ghost_material() {
        const auto& slab = testing::component<engine::MeshMaterial3d>(world(), ghost());
        const auto* children = world().get<engine::Children>(ghost());
        // An empty result equals neither material handle, so a ghost without a door or with mixed
        // colours fails the comparison in the test.
        if (!children) return std::nullopt;
        for (engine::Entity child : *children)
            if (testing::component<engine::MeshMaterial3d>(world(), child).handle != slab.handle)
                return std::nullopt;
        return slab.handle;
    }
    engine::Entity door() {
        const auto* children = world().get<engine::Children>(ghost());
        EXPECT_TRUE(children && children->size() == 1);
        for (engine::Entity child : *children) return child;
        return {};
    }
    // Takes the messages out of the recorder, so a second call in the same test reports only what
    // was sent after the first.
    std::vector<ClientMessage> sent_now() { return sent.take(world().resource_mut<NetClient>()); }
};

TEST(Placement, the_ghost_follows_the_cursor_coloured_by_the_placement_test) {
    PlaceRig rig;
    rig.frame(rig.over(PLAYER_AT));
    EXPECT_EQ(rig.ghosts(), 0u) << "nothing before a deed is used";

    const game::Footprint spot = free_spot(HouseKind::House, HouseFacing::South);
    rig.use_deed(HouseKind::House);
    // The right button goes down in the very frame that starts the placement, as it does when a
    // deed is used from the inventory.
    rig.frame(rig.over(spot), {MouseButton::Right});
    EXPECT_TRUE(rig.placing().active) << "the right click that used the deed does not cancel";
    // The flag covers one frame only; if it stayed set, a later right click could not cancel.
    EXPECT_FALSE(rig.placing().just_started);
    ASSERT_EQ(rig.ghosts(), 1u);
    const glm::vec2 c = centre(spot);
    const glm::vec3 at = rig.ghost_transform().translation;
    EXPECT_NEAR(at.x, c.x, 1e-4f);
    EXPECT_NEAR(at.z, c.y, 1e-4f);
    // The height follows the ground under the footprint's centre, not the plane that the cursor is
    // projected on.
    EXPECT_NEAR(at.y, game::ground_height(c.x, c.y) + 0.15f, 1e-4f);
    EXPECT_EQ(rig.ghost_material(), rig.assets.ghost_valid_material);
    const glm::vec3 door = testing::component<engine::Transform>(rig.world(), rig.door()).translation;
    // Relative to the slab's centre: half of the depth 3 is 1.5, and the door sits 0.35 inside
    // that edge.
    EXPECT_EQ(door, glm::vec3(0.0f, 0.11f, 1.5f - 0.35f)) << "on the south side";
    ASSERT_TRUE(rig.placing().hint);
    const auto* hint = rig.world().get<engine::ui::Text>(*rig.placing().hint);
    ASSERT_TRUE(hint);
    EXPECT_EQ(hint->text, "Left-click: place   R: rotate door   Right-click/Esc: cancel");
    EXPECT_TRUE(rig.world().has<GameEntity>(*rig.placing().hint));

    // Into the sea: the same ghost moves and turns red.
    const engine::Entity first = rig.ghost();
    // The ghost snaps to whole tiles instead of sitting under the cursor: 509 - 1.5 = 507.5 rounds
    // to row 508, and the centre of three rows from there is 509.5.
    rig.frame(rig.over(glm::vec2{160.5f, 509.0f}));
    EXPECT_EQ(rig.ghost(), first);
    EXPECT_NEAR(rig.ghost_transform().translation.z, 509.5f, 1e-4f);
    EXPECT_EQ(rig.ghost_material(), rig.assets.ghost_invalid_material);

    // Beside a house that just went up there.
    rig.world().resource_mut<WorldState>().snapshot.houses = {
        {spot.x + 2, spot.y, HouseKind::House, HouseFacing::South, "bob", "Bob"}};
    rig.frame(rig.over(spot));
    EXPECT_EQ(rig.ghost_material(), rig.assets.ghost_invalid_material);

    // No cursor: the ghost stays where it was and a click does nothing.
    const glm::vec3 before = rig.ghost_transform().translation;
    // Without a cursor there is no ground point to place on, so the click must neither send a
    // request at the last position nor end the placement.
    rig.frame(std::nullopt, {MouseButton::Left});
    EXPECT_EQ(rig.ghost_transform().translation, before);
    EXPECT_TRUE(rig.placing().active);
    EXPECT_TRUE(rig.sent_now().empty());
}

TEST(Placement, r_turns_the_door_and_rebuilds_the_ghost) {
    PlaceRig rig;
    // Searched with the turned shape, 4 x 7, because the ghost's colour is checked after the R key
    // and not before it.
    const game::Footprint spot = free_spot(HouseKind::Tavern, HouseFacing::East);
    rig.use_deed(HouseKind::Tavern);
    rig.frame(rig.over(spot));
    const engine::Entity unturned = rig.ghost();
    // The tavern's door is off the middle, 1.5 to the east, and lies 0.35 inside the south edge of
    // a slab 4 deep: 2 - 0.35 = 1.65.
    EXPECT_EQ(testing::component<engine::Transform>(rig.world(), rig.door()).translation,
              glm::vec3(1.5f, 0.11f, 2.0f - 0.35f));

    // The rig releases and clears all keys before pressing these, so each such frame counts as a
    // new press of R.
    rig.frame(rig.over(spot), {}, {KeyCode::KeyR});
    EXPECT_TRUE(rig.placing().rotated);
    const engine::Entity turned = rig.ghost();
    EXPECT_NE(turned, unturned);
    // The turn replaces the entity instead of changing it, so an entity id taken before the key
    // press must not be used afterwards.
    EXPECT_FALSE(rig.world().is_alive(unturned));
    EXPECT_EQ(rig.ghosts(), 1u);
    // Turned a quarter about the vertical axis: the door side (+z of the slab) now faces east (+x).
    const engine::Transform& t = rig.ghost_transform();
    // The door keeps its place in the slab's own coordinates; the rotation of the slab is what
    // carries it to the other side.
    const glm::vec3 door_side = t.rotation * glm::vec3(0.0f, 0.0f, 1.0f);
    EXPECT_NEAR(door_side.x, 1.0f, 1e-5f);
    EXPECT_NEAR(door_side.z, 0.0f, 1e-5f);
    EXPECT_EQ(rig.ghost_material(), rig.assets.ghost_valid_material) << "a 4 x 7 spot that is free";

    rig.frame(rig.over(spot), {}, {KeyCode::KeyR});
    EXPECT_FALSE(rig.placing().rotated) << "twice restores the first turn";
    EXPECT_NE(rig.ghost(), turned);
    EXPECT_EQ(rig.ghosts(), 1u);

    // A second deed while placing: another kind, unturned, and a ghost of its own size.
    rig.frame(rig.over(spot), {}, {KeyCode::KeyR});
    const engine::Entity tavern = rig.ghost();
    // The tavern's ghost still stands, turned, when the deed changes. The system has to notice
    // that it no longer matches the deed's kind and turn, and build another.
    rig.use_deed(HouseKind::House);
    rig.frame(rig.over(spot), {MouseButton::Right});
    EXPECT_TRUE(rig.placing().active);
    EXPECT_NE(rig.ghost(), tavern);
    EXPECT_EQ(rig.ghosts(), 1u);
    // HouseGhost records the kind and turn it was built for, which is what can be compared with
    // the deed.
    const auto* slab = rig.world().get<HouseGhost>(rig.ghost());
    ASSERT_TRUE(slab);
    EXPECT_EQ(slab->kind, HouseKind::House);
    EXPECT_FALSE(slab->rotated);
    // The house's door is in the middle, unlike the tavern's at x = 1.5, so a door left over from
    // the tavern would fail here.
    EXPECT_EQ(testing::component<engine::Transform>(rig.world(), rig.door()).translation.x, 0.0f);
}

TEST(Placement, a_left_click_sends_one_request_whatever_the_colour) {
    for (const bool on_free_spot : {true, false}) {
        SCOPED_TRACE(on_free_spot ? "a free spot" : "in the sea");
        PlaceRig rig;
        // A house facing east is 3 x 2, so the sea footprint has the turned size too, and the
        // cursor at its centre leads back to the same corner tile.
        const game::Footprint spot =
            on_free_spot ? free_spot(HouseKind::House, HouseFacing::East) : game::Footprint{160, 508, 3, 2};
        rig.use_deed(HouseKind::House);
        // One press of R changes the facing from south to east before the click, and the request
        // must carry that facing.
        rig.frame(rig.over(spot), {}, {KeyCode::KeyR});
        rig.frame(rig.over(spot), {MouseButton::Left});
        const ClientMessage request =
            ClientMessage::PlaceHouse{spot.x, spot.y, HouseKind::House, HouseFacing::East};
        // The request goes out in both passes, so the red colour warns the player but does not
        // hold the click back.
        EXPECT_EQ(rig.sent_now(), std::vector<ClientMessage>{request});
        EXPECT_FALSE(rig.placing().active);
        EXPECT_FALSE(rig.placing().ghost);
        EXPECT_FALSE(rig.placing().hint);
        // A second click at the same place finds no deed active; the first request has already
        // been taken out of the recorder, so the check below would see a repeated one.
        rig.frame(rig.over(spot), {MouseButton::Left});
        EXPECT_EQ(rig.ghosts(), 0u);
        // Counts every text in the world, which works because the rig itself spawns none.
        const std::size_t texts = rig.world().query<engine::Entity, engine::With<engine::ui::Text>>().count();
        EXPECT_EQ(texts, 0u) << "the hint";
        EXPECT_TRUE(rig.sent_now().empty()) << "placement is over";
    }
}

TEST(Placement, escape_and_right_click_cancel_and_a_click_over_the_hud_does_not_place) {
    struct Row {
        const char* name;
        std::vector<MouseButton> buttons;
        std::vector<KeyCode> keys;
        bool hovered = false;
        bool still_placing;
    };
    const std::vector<Row> rows = {
        {"Escape", {}, {KeyCode::Escape}, false, false},
        {"a right click", {MouseButton::Right}, {}, false, false},
        {"a right click over the HUD", {MouseButton::Right}, {}, true, false},
        {"a left click over the HUD", {MouseButton::Left}, {}, true, true},
        {"the cursor alone", {}, {}, false, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        PlaceRig rig;
        const game::Footprint spot = free_spot(HouseKind::House, HouseFacing::South);
        rig.use_deed(HouseKind::House);
        // This frame uses up just_started and builds the ghost and the hint; without it the right
        // click rows would be ignored as the click that started the deed.
        rig.frame(rig.over(spot));
        // The hover flag matters for placing only: over the HUD a left click is swallowed and the
        // deed stays active, but a right click still cancels.
        rig.world().resource_mut<UiHovered>().value = row.hovered;
        rig.frame(rig.over(spot), row.buttons, row.keys);
        EXPECT_EQ(rig.placing().active, row.still_placing);
        EXPECT_EQ(rig.ghosts(), row.still_placing ? 1u : 0u);
        EXPECT_EQ(rig.placing().hint.has_value(), row.still_placing);
        EXPECT_TRUE(rig.sent_now().empty());
    }
}

TEST(Placement, nothing_without_the_asset_catalogue) {
    PlaceRig rig;
    // The constructor has already inserted the catalogue, so it is taken away again before the
    // first frame.
    rig.world().remove_resource<WorldAssets>();
    rig.use_deed(HouseKind::House);
    rig.frame(rig.over(PLAYER_AT));
    // Escape comes in a second frame, after the one that started the deed, so the only reason left
    // for it to have no effect is the missing catalogue.
    rig.frame(rig.over(PLAYER_AT), {}, {KeyCode::Escape});
    EXPECT_TRUE(rig.placing().active) << "not even Escape";
    EXPECT_EQ(rig.ghosts(), 0u);
}

}  // namespace
}  // namespace client
