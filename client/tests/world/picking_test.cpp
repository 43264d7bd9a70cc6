/*
 * Checks what a mouse click in the world picks, selects and sends. Each row of a table describes a
 * scene, a cursor position and buttons, and the state expected afterwards. For each row run_rows
 * builds a fresh PickRig, puts the scene into its resources, runs one frame with the click and
 * compares, then runs another frame to see the result cleared. The table is run at two scale
 * factors. A last test covers the text form of target ids, which the expected messages also use.
 */
#include "world/picking.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "proto/client_message.h"
#include "world/pointer_rig.h"
#include "world/target_id.h"

namespace client {
namespace {

using engine::MouseButton;
using game::ClientMessage;
using game::TargetType;
using testing::PLAYER_AT;
using testing::target_key;
using testing::VIEWPORT;

// The anchor below lies at the middle of this tile, hence the added halves.
constexpr Tile NODE{165, 501};  // a boulder east of the campfire, the one node left standing
constexpr glm::vec3 NODE_ANCHOR{165.5f, NODE_ANCHOR_Y, 501.5f};

// Where the actors stand (world x, world z), in spawn order: the query meets them in this order.
struct Placed {
    EntityId id;
    // Holds world x and world z, so `at.y` is a z coordinate wherever it is used.
    glm::vec2 at;
};
// Mobs 1 and 2 share a spot for the row about ties, and mob 3 stands 0.7 tiles further on for the
// row about the nearer mob. Reordering the two equal mobs would change which of them wins.
const std::vector<Placed> ACTORS = {
    {EntityId::Player{"ann:hero"}, PLAYER_AT}, {EntityId::Mob{1}, {158.5f, 500.5f}},
    {EntityId::Mob{2}, {158.5f, 500.5f}},  // on the same spot as mob 1, met later
    {EntityId::Mob{3}, {158.5f, 501.2f}},      {EntityId::Npc{"smith"}, {162.5f, 498.5f}},
    {EntityId::Corpse{7}, {160.5f, 503.0f}},   {EntityId::House{163, 502}, {163.5f, 504.0f}},
    {EntityId::Chest{}, {157.0f, 503.0f}},
};

// The height is the constant ACTOR_ANCHOR_Y, not the ground height at which PickRig spawns the
// actors.
glm::vec3 anchor_of(const EntityId& id) {
    for (const Placed& p : ACTORS)
        if (p.id == id) return {p.at.x, ACTOR_ANCHOR_Y, p.at.y};
    // ADD_FAILURE records the error and carries on, which a function returning a value needs; the
    // ASSERT macros work only where nothing is returned.
    ADD_FAILURE() << "no such actor";
    return {};
}

// Every prop tile the picking could reach from the player, but the one boulder, reported depleted.
DepletedNodes all_nodes_but_one() {
    // Leaving a single node standing makes the node rows predictable, since a neighbouring prop
    // could otherwise be nearer to the cursor and win.
    DepletedNodes depleted;
    for (int32_t y = 440; y <= 560; ++y)
        for (int32_t x = 100; x <= 220; ++x)
            if (game::prop_at(x, y) && Tile{x, y} != NODE) depleted.tiles.insert({x, y});
    return depleted;
}

struct PickRig : testing::PointerRig {
    explicit PickRig(float scale_factor) : PointerRig(scale_factor) {
        world().init_resource<PickResult>();
        // Spawned in the order of ACTORS, which the tie between mobs 1 and 2 relies on.
        for (const Placed& p : ACTORS)
            world().spawn(p.id, RenderTarget{{p.at.x, game::ground_height(p.at.x, p.at.y), p.at.y}});
        app.add_systems(engine::Schedule::Update, engine::system<pick_system>());
    }
};

using Pick = std::optional<std::pair<EntityId, glm::vec2>>;
using Aim = std::function<std::optional<glm::vec2>(testing::PointerRig&)>;

// Returns a function because the screen position can only be worked out once a rig exists, and
// captures by value because the row is used after this call has ended. The offset is in screen
// pixels.
Aim at_actor(EntityId id, glm::vec2 offset = {}) {
    return [=](testing::PointerRig& r) { return std::optional(r.screen(anchor_of(id)) + offset); };
}
Aim at_screen(glm::vec2 at) {
    return [=](testing::PointerRig&) { return std::optional(at); };
}
Aim at_node(glm::vec2 offset = {}) {
    return [=](testing::PointerRig& r) { return std::optional(r.screen(NODE_ANCHOR) + offset); };
}

// The defaults describe a left click that changes nothing, so a row names only what differs. The
// designated initialisers in the table must follow the order of the fields here.
struct Row {
    const char* name;
    Aim aim;
    std::vector<MouseButton> buttons = {MouseButton::Left};
    // the scene before
    CurrentTarget target{TargetType::Mob, "2"};
    // A house is selected beforehand so that clearing the selection can be seen; the row that
    // selects a house starts with none.
    std::optional<Tile> selected_house{Tile{150, 490}};
    bool hovered = false;
    bool placing = false;
    std::optional<glm::vec2> player_at = PLAYER_AT;  // none: no local player actor
    bool node_depleted = false;
    std::vector<game::HouseSnapshot> houses{};
    // after
    Pick hit{};
    // True only for a click that reached the world and found nothing. Clicks blocked by the HUD or
    // by placing a house leave it false.
    bool missed = false;
    CurrentTarget target_after{TargetType::Mob, "2"};
    // A row that writes `{}` or `std::nullopt` here expects no selection, while one that leaves
    // the field out expects the house to stay selected.
    std::optional<Tile> selected_after{Tile{150, 490}};
    // Empty means that nothing may be sent, as for the house and the chest, which are no targets
    // for the server.
    std::vector<ClientMessage> sent{};
};

Pick hit_at(EntityId id, glm::vec2 at) {
    return std::pair{std::move(id), at};
}

ClientMessage set_target(TargetType type, std::string id, bool attack) {
    return ClientMessage::SetTarget{type, std::move(id), attack};
}

std::vector<Row> rows() {
    // The hit gives the middle of the node's tile, while the target's id is the tile itself
    // written as text.
    const Pick node_hit = hit_at(EntityId::Node{165, 501}, {165.5f, 501.5f});
    const CurrentTarget node_target{TargetType::Node, "165,501"};
    // The rows sit on the limits. A node at 47.9 pixels is picked and one at 48.0 is not. Distance
    // to a node is counted in whole tiles along each axis: a player at (139.5, 527.9) stands on
    // tile (139, 527), 26 away both ways, and still reaches it, while 138 is 27 away and does not.
    // The house at (166, 502) has its ring corner on (165, 501), which hides the node. A cursor at
    // x equal to the viewport's width is already outside.
    return {
        // What a click selects.
        {.name = "the nearer of two mobs wins",
         .aim = at_actor(EntityId::Mob{3}, {0.0f, 4.0f}),
         .hit = hit_at(EntityId::Mob{3}, {158.5f, 501.2f}),
         .target_after = {TargetType::Mob, "3"},
         .selected_after = std::nullopt,
         .sent = {set_target(TargetType::Mob, "3", false)}},
        {.name = "a tie keeps the mob met first",
         .aim = at_actor(EntityId::Mob{1}, {3.0f, 0.0f}),
         .hit = hit_at(EntityId::Mob{1}, {158.5f, 500.5f}),
         .target_after = {TargetType::Mob, "1"},
         .selected_after = std::nullopt,
         .sent = {set_target(TargetType::Mob, "1", false)}},
        {.name = "a right click on a mob asks for an attack",
         .aim = at_actor(EntityId::Mob{1}),
         .buttons = {MouseButton::Right},
         .hit = hit_at(EntityId::Mob{1}, {158.5f, 500.5f}),
         .target_after = {TargetType::Mob, "1"},
         .selected_after = std::nullopt,
         .sent = {set_target(TargetType::Mob, "1", true)}},
        {.name = "both buttons at once on a mob attack too",
         .aim = at_actor(EntityId::Mob{1}),
         .buttons = {MouseButton::Left, MouseButton::Right},
         .hit = hit_at(EntityId::Mob{1}, {158.5f, 500.5f}),
         .target_after = {TargetType::Mob, "1"},
         .selected_after = std::nullopt,
         .sent = {set_target(TargetType::Mob, "1", true)}},
        {.name = "a right click on an NPC only selects it",
         .aim = at_actor(EntityId::Npc{"smith"}),
         .buttons = {MouseButton::Right},
         .hit = hit_at(EntityId::Npc{"smith"}, {162.5f, 498.5f}),
         .target_after = {TargetType::Npc, "smith"},
         .selected_after = std::nullopt,
         .sent = {set_target(TargetType::Npc, "smith", false)}},
        {.name = "a right click on a corpse only selects it",
         .aim = at_actor(EntityId::Corpse{7}),
         .buttons = {MouseButton::Right},
         .hit = hit_at(EntityId::Corpse{7}, {160.5f, 503.0f}),
         .target_after = {TargetType::Corpse, "7"},
         .selected_after = std::nullopt,
         .sent = {set_target(TargetType::Corpse, "7", false)}},
        {.name = "a right click on a node only selects it",
         .aim = at_node(),
         .buttons = {MouseButton::Right},
         .hit = node_hit,
         .target_after = node_target,
         .selected_after = std::nullopt,
         .sent = {set_target(TargetType::Node, "165,501", false)}},
        {.name = "the own character is a player target",
         .aim = at_actor(EntityId::Player{"ann:hero"}),
         .hit = hit_at(EntityId::Player{"ann:hero"}, PLAYER_AT),
         .target_after = {TargetType::Player, "ann:hero"},
         .selected_after = std::nullopt,
         .sent = {set_target(TargetType::Player, "ann:hero", false)}},
        {.name = "a house is selected for its panel and the target stays",
         .aim = at_actor(EntityId::House{163, 502}),
         .selected_house = std::nullopt,
         .hit = hit_at(EntityId::House{163, 502}, {163.5f, 504.0f}),
         .selected_after = Tile{163, 502}},
        {.name = "the chest clears the house selection and nothing else",
         .aim = at_actor(EntityId::Chest{}),
         .hit = hit_at(EntityId::Chest{}, {157.0f, 503.0f}),
         .selected_after = std::nullopt},
        // The 48-pixel reach.
        {.name = "a node 47.9 pixels away is picked",
         .aim = at_node({0.0f, 47.9f}),
         .hit = node_hit,
         .target_after = node_target,
         .selected_after = std::nullopt,
         .sent = {set_target(TargetType::Node, "165,501", false)}},
        {.name = "48 pixels away is a miss, which clears the house selection only",
         .aim = at_node({0.0f, 48.0f}),
         .missed = true,
         .selected_after = std::nullopt},
        {.name = "a right click on bare ground is a miss",
         .aim = at_screen({100.0f, 100.0f}),
         .buttons = {MouseButton::Right},
         .missed = true,
         .selected_after = std::nullopt},
        // Nodes the picking leaves out.
        {.name = "a depleted node",
         .aim = at_node(),
         .node_depleted = true,
         .missed = true,
         .selected_after = {}},
        {.name = "a node in a house's ring",
         .aim = at_node(),
         .houses = {{166, 502, game::HouseKind::House, game::HouseFacing::South, "bob", "Bob"}},
         .missed = true,
         .selected_after = {}},
        {.name = "a node 27 tiles from the player",
         .aim = at_node(),
         .player_at = glm::vec2{138.5f, 501.5f},
         .missed = true,
         .selected_after = {}},
        {.name = "a node 26 tiles from the player",
         .aim = at_node(),
         .player_at = glm::vec2{139.5f, 527.9f},
         .hit = node_hit,
         .target_after = node_target,
         .selected_after = std::nullopt,
         .sent = {set_target(TargetType::Node, "165,501", false)}},
        {.name = "without a local player no node",
         .aim = at_node(),
         .player_at = std::nullopt,
         .missed = true,
         .selected_after = {}},
        {.name = "without a local player actors still are",
         .aim = at_actor(EntityId::Mob{3}),
         .player_at = std::nullopt,
         .hit = hit_at(EntityId::Mob{3}, {158.5f, 501.2f}),
         .target_after = {TargetType::Mob, "3"},
         .selected_after = std::nullopt,
         .sent = {set_target(TargetType::Mob, "3", false)}},
        // Clicks that never reach the world: nothing changes and nothing counts as missed.
        {.name = "over the HUD", .aim = at_actor(EntityId::Mob{1}), .hovered = true},
        {.name = "over the HUD, on bare ground", .aim = at_screen({100.0f, 100.0f}), .hovered = true},
        {.name = "while placing a house", .aim = at_actor(EntityId::Mob{1}), .placing = true},
        {.name = "no button", .aim = at_actor(EntityId::Mob{1}), .buttons = {}},
        {.name = "a middle click", .aim = at_actor(EntityId::Mob{1}), .buttons = {MouseButton::Middle}},
        {.name = "no cursor", .aim = [](testing::PointerRig&) { return std::optional<glm::vec2>(); }},
        {.name = "a cursor left of the window", .aim = at_screen({-1.0f, 100.0f})},
        {.name = "a cursor at the window's right edge", .aim = at_screen({VIEWPORT.x, 100.0f})},
        {.name = "a cursor at the window's bottom edge", .aim = at_screen({100.0f, VIEWPORT.y})},
    };
}

void run_rows(float scale_factor) {
    for (const Row& row : rows()) {
        SCOPED_TRACE(row.name);
        // A new rig for each row keeps selections, messages and despawned actors from leaking into
        // the next one.
        PickRig rig(scale_factor);
        engine::World& w = rig.world();
        w.resource_mut<CurrentTarget>() = row.target;
        w.resource_mut<SelectedHouse>().tile = row.selected_house;
        w.resource_mut<UiHovered>().value = row.hovered;
        w.resource_mut<PlacingDeed>().active = row.placing;
        DepletedNodes depleted = all_nodes_but_one();
        // Adds the one node that all_nodes_but_one left standing.
        if (row.node_depleted) depleted.tiles.insert(NODE);
        w.insert_resource(std::move(depleted));
        w.resource_mut<WorldState>().snapshot.houses = row.houses;
        for (auto [id, at] : w.query<const EntityId&, RenderTarget&>()) {
            if (id != EntityId{EntityId::Player{"ann:hero"}}) continue;
            // The player's height is set to 0 and not to the ground, as these rows only vary where
            // the player stands on the map.
            if (row.player_at) at.position = {row.player_at->x, 0.0f, row.player_at->y};
        }
        if (!row.player_at) {
            // The entities are collected first and despawned afterwards, so the world does not
            // change while the query is walking through it.
            std::vector<engine::Entity> players;
            for (auto [e, id] : w.query<engine::Entity, const EntityId&>())
                if (std::holds_alternative<EntityId::Player>(id.value)) players.push_back(e);
            for (engine::Entity e : players) w.despawn(e);
        }

        // The aim is resolved only now, when the scene is complete. It reads positions from
        // ACTORS, so it works even for an actor that is no longer in the world.
        rig.frame(row.aim(rig), row.buttons);

        const PickResult& pick = w.resource<PickResult>();
        EXPECT_EQ(pick.hit, row.hit);
        EXPECT_EQ(pick.missed, row.missed);
        EXPECT_EQ(target_key(w.resource<CurrentTarget>()), target_key(row.target_after));
        EXPECT_EQ(w.resource<SelectedHouse>().tile, row.selected_after);
        // The whole list is compared, so an unexpected extra message fails as surely as a missing
        // one.
        EXPECT_EQ(rig.sent.take(w.resource_mut<NetClient>()), row.sent);

        // The cursor stays where it was but no button is named, so a result still present would be
        // left over from the click.
        rig.frame(row.aim(rig));
        EXPECT_EQ(w.resource<PickResult>(), PickResult{}) << "the result lasts one frame";
    }
}

TEST(Picking, cursor_positions_over_a_small_scene) {
    run_rows(1.0f);
}

TEST(Picking, cursor_positions_at_scale_factor_2) {
    // The expectations are the same as at scale 1, which fixes cursor positions and the 48-pixel
    // reach as logical pixels, not physical ones.
    run_rows(2.0f);
}

TEST(TargetId, texts_of_targets_and_back) {
    // Turns a target into a pair that can be compared, and keeps the empty result for entities
    // that cannot be targets.
    const auto key = [](const EntityId& id) {
        const std::optional<CurrentTarget> t = target_of(id);
        return t ? std::optional(target_key(*t)) : std::nullopt;
    };
    EXPECT_EQ(key(EntityId::Node{12, -3}), std::pair(TargetType::Node, std::string("12,-3")));
    // The largest 32-bit unsigned number, which would turn into -1 if it passed through a signed
    // type.
    EXPECT_EQ(key(EntityId::Mob{4294967295u}), std::pair(TargetType::Mob, std::string("4294967295")));
    EXPECT_EQ(key(EntityId::House{1, 2}), std::nullopt);
    EXPECT_EQ(key(EntityId::Chest{}), std::nullopt);

    EXPECT_EQ(parse_node_id("12,-3"), (Tile{12, -3}));
    EXPECT_EQ(parse_node_id("+12,+3"), (Tile{12, 3}));
    // Both ends of the signed 32-bit range are accepted, and 2147483648 in the list below is the
    // first value beyond it.
    EXPECT_EQ(parse_node_id("-2147483648,2147483647"), (Tile{INT32_MIN, INT32_MAX}));
    // Exactly two numbers and one comma are allowed, each with at most one sign; spaces, trailing
    // letters and hexadecimal are refused.
    for (const char* bad :
         {"", ",", "12", "12,", ",3", "12,3,4", "12, 3", "2147483648,0", "+-1,2", "1a,2", "0x1,2"})
        EXPECT_EQ(parse_node_id(bad), std::nullopt) << bad;

    EXPECT_EQ(parse_actor_number("+5"), 5u);
    EXPECT_EQ(parse_actor_number("4294967295"), 4294967295u);
    // Actor numbers are unsigned: a leading plus is accepted but a minus is refused even before
    // zero, and 4294967296 is one more than fits.
    for (const char* bad : {"", "-5", "5a", "+", "4294967296", " 5", "-0"})
        EXPECT_EQ(parse_actor_number(bad), std::nullopt) << bad;
}

}  // namespace
}  // namespace client
