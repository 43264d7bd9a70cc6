/*
 * Checks how an entity with GearAttach turns an equipment map into model entities hanging from the
 * named bones below it. The map comes from PreviewEquipment or, for a player, from the world
 * snapshot under its character key. HeroRig dresses the real Warrior scene, while the other world
 * tests build small trees of named nodes by hand, so that missing bones and side markers can be
 * chosen freely. After a change of equipment the app has to run some frames, and load the models
 * where their parts matter, before the results are read.
 */
#include "world/gear_attach.h"

#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/log_lines.h"
#include "common/world_app.h"
#include "engine/transform/visibility.h"
#include "world/world_assets.h"

namespace client {
namespace {

namespace t = client::testing;
using engine::Entity;

// The neck and finger slots hold sword names on purpose: if such a slot were drawn, the tests
// would find more than one weapon or an extra worn piece.
const game::EquipmentMap FULL_PLATE{
    {"MainHand", "Sword_04"},    {"OffHand", "Shield_04"},      {"Head", "Plate_Head_04"},
    {"Chest", "Plate_Chest_04"}, {"Legs", "Plate_Legs_04"},     {"Feet", "Plate_Feet_04"},
    {"Hands", "Plate_Hands_04"}, {"Wrists", "Plate_Wrists_04"}, {"Back", "Cloak_04"},
    {"Neck", "Sword_08"},        {"Finger1", "Sword_12"},
};

// Climbs from each node of that name towards the root until it meets the given ancestor, so a node
// of the same name elsewhere in the world is passed over. The ancestor itself never matches,
// because the climb starts at a node's parent. Without a match the result is a placeholder entity.
Entity named(engine::World& world, Entity below, std::string_view name) {
    for (auto [e, n] : world.query<Entity, const engine::Name&>()) {
        if (n.value != name) continue;
        for (const engine::Parent* up = world.get<engine::Parent>(e); up;
             up = world.get<engine::Parent>(up->entity))
            if (up->entity == below) return e;
    }
    return Entity{};
}

template <class T>
T& writable(engine::World& world, Entity e) {
    // A missing component ends the test with an exception instead of a write through a null
    // pointer.
    T* c = world.get_mut<T>(e);
    if (!c) throw std::logic_error("an entity lacks a component the test writes");
    return *c;
}

template <class Model>
std::vector<Entity> models(engine::World& world) {
    // The entities are copied out, so callers can change the world after the query has ended.
    std::vector<Entity> out;
    for (auto [e, m] : world.query<Entity, const Model&>()) out.push_back(e);
    return out;
}

struct HeroRig : ::testing::Test {
    t::WorldApp w;
    Entity hero;

    // The order matters: the assets are loaded before the Warrior's scene is looked up, and the
    // hero exists before settle() runs the frames that dress it.
    void SetUp() override {
        w.load_everything();
        w.go(AppState::Characters);
        const HeroAssets assets = w.world().resource<WorldAssets>().hero_for("Warrior");
        hero = w.world().spawn(engine::SceneRoot{assets.scene}, engine::Transform{}, GearAttach{},
                               PreviewEquipment{FULL_PLATE});
        settle();
    }
    // Loads the item models, then lets their scenes spawn and the pieces be pruned.
    void settle() {
        w.load_everything();
        w.load_everything();
        w.frames(2);
    }
    // Replaces the whole map, so a slot left out of the new one is emptied. Callers therefore
    // start from a full copy and edit it.
    void dress(game::EquipmentMap equipment) {
        writable<PreviewEquipment>(w.world(), hero).equipment = std::move(equipment);
        settle();
    }
};

TEST_F(HeroRig, every_shown_slot_hangs_its_model_on_its_bone_and_the_built_in_shield_is_hidden) {
    engine::World& world = w.world();
    const GearAttach& gear = t::component<GearAttach>(world, hero);
    EXPECT_TRUE(gear.walked);
    // Twelve mounts and both hands make do with seven anchors, so several mounts share a bone.
    EXPECT_EQ(gear.anchors.size(), 7u);

    const std::vector<Entity> weapons = models<WeaponModel>(world);
    ASSERT_EQ(weapons.size(), 1u);
    EXPECT_EQ(t::component<engine::Parent>(world, weapons[0]).entity, gear.anchors.at("hand_r"));
    // Sword_04 has no held entry of its own or for its kind, which leaves the general weapon grip.
    EXPECT_EQ(t::component<engine::Transform>(world, weapons[0]), grip_transform(WeaponGrip{}.grip));
    const std::vector<Entity> offhands = models<OffhandModel>(world);
    ASSERT_EQ(offhands.size(), 1u);
    EXPECT_TRUE(t::component<OffhandModel>(world, offhands[0]).shield);
    EXPECT_EQ(t::component<engine::Parent>(world, offhands[0]).entity, gear.anchors.at("hand_l"));
    EXPECT_FALSE(world.has<TwoHanded>(hero));

    // One piece per mount: 12 mounts, none for the neck and the fingers.
    std::multiset<std::size_t> rows;
    for (auto [e, piece, parent] : world.query<Entity, const WornPiece&, const engine::Parent&>()) {
        rows.insert(piece.mount);
        EXPECT_EQ(parent.entity, gear.anchors.at(MOUNTS[piece.mount].bone)) << piece.item;
        EXPECT_EQ(t::component<engine::Transform>(world, e),
                  grip_transform(worn_grip(WornGrips{}, piece.item, MOUNTS[piece.mount])));
        EXPECT_TRUE(piece.pruned) << "every piece's scene has spawned and been cut to its side";
        EXPECT_TRUE(world.has<engine::Children>(e)) << piece.item << " has parts left";
    }
    // Both counts are needed: the first alone would also pass if one mount were dressed twice and
    // another not at all.
    EXPECT_EQ(rows.size(), MOUNT_COUNT);
    EXPECT_EQ(std::set<std::size_t>(rows.begin(), rows.end()).size(), MOUNT_COUNT);

    // The hero's own shield nodes must still exist and only be hidden, hence the check for a
    // placeholder before the visibility is read.
    for (const char* part : {"shield", "shield_rim", "shield_boss"}) {
        const Entity node = named(world, hero, part);
        ASSERT_FALSE(node.is_placeholder()) << part;
        EXPECT_EQ(t::component<engine::Visibility>(world, node), engine::Visibility::Hidden) << part;
    }
}

TEST_F(HeroRig, models_follow_their_joint_and_their_grip) {
    engine::World& world = w.world();
    const Entity hand = t::component<GearAttach>(world, hero).anchors.at("hand_r");
    const Entity weapon = models<WeaponModel>(world).at(0);
    // Reads the position in the world, which follows a changed local transform only after a frame
    // has run.
    auto where = [&](Entity e) { return t::component<engine::GlobalTransform>(world, e).translation(); };
    const glm::vec3 before = where(weapon);
    // The shift is written in the space of the hand's parent but checked in world space, which
    // agrees as long as the nodes above the hand add no turn or scale.
    writable<engine::Transform>(world, hand).translation += glm::vec3(0, 0.5f, 0);
    w.frames(1);
    EXPECT_NEAR(glm::distance(where(weapon), before + glm::vec3(0, 0.5f, 0)), 0.0f, 1e-3f)
        << "the hand's rotation is unchanged, so the model moves with it";

    // A grip edited in the tools moves the model on the next frame.
    world.resource_mut<WeaponGrip>().grip.t = {0.2f, 0.0f, 0.0f};
    w.frames(1);
    EXPECT_EQ(t::component<engine::Transform>(world, weapon).translation, glm::vec3(0.2f, 0.0f, 0.0f));
}

// Entities noted before a change serve as proof: if the same entity is still there afterwards, its
// model was kept and not spawned anew.
TEST_F(HeroRig, a_changed_slot_replaces_only_its_own_models) {
    engine::World& world = w.world();
    const Entity offhand = models<OffhandModel>(world).at(0);
    // Mount 0 is the head's.
    const Entity helmet = [&] {
        for (auto [e, piece] : world.query<Entity, const WornPiece&>())
            if (piece.mount == 0) return e;
        return Entity{};
    }();

    game::EquipmentMap equipment = FULL_PLATE;
    equipment["MainHand"] = "Staff_04";
    dress(equipment);
    const std::vector<Entity> weapons = models<WeaponModel>(world);
    ASSERT_EQ(weapons.size(), 1u);
    EXPECT_EQ(t::component<WeaponModel>(world, weapons[0]).item, "Staff_04");
    // The staff takes the entry for its kind in the right hand, not the weapon grip the sword
    // used.
    EXPECT_EQ(t::component<engine::Transform>(world, weapons[0]),
              grip_transform(held_grip(HeldGrips{}, "Staff_04", "hand_r", WeaponGrip{}.grip)));
    EXPECT_TRUE(world.has<TwoHanded>(hero));
    EXPECT_EQ(models<OffhandModel>(world), std::vector<Entity>{offhand}) << "the off hand is untouched";
    EXPECT_TRUE(world.is_alive(helmet));

    equipment.erase("MainHand");
    equipment["Legs"] = "Chain_Legs_08";
    dress(equipment);
    EXPECT_TRUE(models<WeaponModel>(world).empty());
    EXPECT_FALSE(world.has<TwoHanded>(hero));
    std::multiset<std::string> legs;
    // The legs slot has three mounts (left leg, right leg and hips), so a full change gives the
    // new name three times and leaves no plate piece behind.
    for (auto [e, piece] : world.query<Entity, const WornPiece&>())
        if (MOUNTS[piece.mount].slot == game::EquipSlot::Legs) legs.insert(piece.item);
    EXPECT_EQ(legs, (std::multiset<std::string>{"Chain_Legs_08", "Chain_Legs_08", "Chain_Legs_08"}));
    EXPECT_TRUE(world.is_alive(helmet));

    // Names the item table does not know are nothing: their slot is emptied and no file is asked for.
    equipment["Head"] = "../../x";
    // Differs from a real item name only in letter case, which is enough to make it unknown.
    equipment["OffHand"] = "shield_04";
    dress(equipment);
    EXPECT_FALSE(world.is_alive(helmet));
    EXPECT_TRUE(models<OffhandModel>(world).empty());
    // An emptied slot keeps its record with an empty name; at() would throw if the record had been
    // removed.
    EXPECT_EQ(t::component<GearAttach>(world, hero).shown.at("Head"), "");
}

// An unknown name gets an invalid handle at once, without waiting for a load to fail. A known name
// is turned into a lower-case file name, so "Axe_01" loads axe_01.glb.
TEST(GearAttach, item_model_paths_come_only_from_item_table_names) {
    t::WorldApp w;
    engine::AssetServer& server = w.world().resource_mut<engine::AssetServer>();
    EXPECT_FALSE(load_item(server, "../../x").is_valid());
    EXPECT_FALSE(load_item(server, "../models/items/axe_01").is_valid());
    EXPECT_FALSE(load_item(server, "").is_valid());
    const engine::Handle<engine::Scene> axe = load_item(server, "Axe_01");
    ASSERT_TRUE(axe.is_valid());
    w.load_everything();
    EXPECT_TRUE(server.is_loaded(axe)) << "models/items/axe_01.glb";
}

// A small two-sided piece: parts of both sides at the top, a belt without a marker, and an unmarked
// holder leading to a left part; the rest of the tree hangs below.
struct PrunedPiece : ::testing::Test {
    t::WorldApp w;
    void SetUp() override { w.go(AppState::Characters); }

    Entity node(Entity parent, const char* name) {
        const Entity e = w.world().spawn(engine::Name{name}, engine::Transform{});
        w.world().add_child(parent, e);
        return e;
    }
    // The names left below the piece once it is pruned.
    std::set<std::string> prune(std::size_t mount) {
        engine::World& world = w.world();
        // The piece starts without children, in the state of a model whose scene has not spawned.
        // It must stay unpruned then: marking it done too early would leave parts that arrive
        // later uncut.
        const Entity piece = world.spawn(WornPiece{"Plate_Legs_04", mount, false}, engine::Transform{});
        w.frames(1);
        EXPECT_FALSE(t::component<WornPiece>(world, piece).pruned) << "nothing has spawned yet";
        // The left greave carries an unmarked child and one marked for the right, to show whether
        // a part follows its own marker or its parent's.
        const Entity greave_l = node(piece, "greave_l");
        node(greave_l, "knee");
        node(greave_l, "spike_r");
        node(piece, "greave_r");
        const Entity belt = node(piece, "belt");
        const Entity mesh = world.spawn(engine::Transform{});  // a primitive: no name
        world.add_child(belt, mesh);
        const Entity holder = node(piece, "holder");
        node(holder, "plate_l");
        w.frames(2);
        EXPECT_TRUE(t::component<WornPiece>(world, piece).pruned);
        std::set<std::string> left;
        // Collects each name that has the piece somewhere above it. Nodes without a name, such as
        // the belt's mesh, do not show up in the result.
        for (auto [e, name] : world.query<Entity, const engine::Name&>())
            for (const engine::Parent* up = world.get<engine::Parent>(e); up;
                 up = world.get<engine::Parent>(up->entity))
                if (up->entity == piece) left.insert(name.value);
        world.despawn(piece);
        return left;
    }
};

TEST_F(PrunedPiece, each_mount_keeps_the_parts_of_its_side) {
    using Names = std::set<std::string>;
    // An unmarked part below a left one stays (knee), and an unmarked holder stays because it
    // leads to plate_l. The right-marked spike is cut although its parent is kept, and the belt
    // goes because it neither is nor holds a left part.
    EXPECT_EQ(prune(3), (Names{"greave_l", "knee", "holder", "plate_l"})) << "left leg";
    // The spike is marked right too, but it hangs below greave_l and goes with it. The holder has
    // nothing for the right side and goes as well.
    EXPECT_EQ(prune(4), (Names{"greave_r"})) << "right leg";
    // The hips take only what neither carries a marker nor hangs below a marked part: the holder
    // stays without plate_l, and the knee goes with its greave.
    EXPECT_EQ(prune(5), (Names{"belt", "holder"})) << "hips: no side marker";
    EXPECT_EQ(prune(0), (Names{"greave_l", "knee", "spike_r", "greave_r", "belt", "holder", "plate_l"}))
        << "a whole mount keeps everything";
}

// A character of the world: its equipment comes from the snapshot, under its character key.
TEST(GearAttach, a_player_wears_its_snapshot_equipment_and_nothing_once_it_is_gone) {
    t::WorldApp w;
    w.load_everything();
    w.go(AppState::Characters);
    engine::World& world = w.world();
    // The key has to equal the one in the player's EntityId below, as that is how the equipment is
    // found.
    world.resource_mut<WorldState>().snapshot.characters["kay"].equipment = {{"MainHand", "Axe_01"}};
    const Entity player = world.spawn(EntityId{EntityId::Player{"kay"}}, GearAttach{}, engine::Transform{});
    w.frames(2);
    // While the player has no nodes below it, the search for bones is not marked as done, so the
    // rig added afterwards is still found.
    EXPECT_FALSE(t::component<GearAttach>(world, player).walked) << "no model yet";
    const Entity rig = world.spawn(engine::Name{"rig"}, engine::Transform{});
    world.add_child(player, rig);
    const Entity hand = world.spawn(engine::Name{"hand_r"}, engine::Transform{});
    // The hand sits two levels below the player, so the search has to go deeper than direct
    // children.
    world.add_child(rig, hand);
    w.frames(2);
    const std::vector<Entity> weapons = models<WeaponModel>(world);
    ASSERT_EQ(weapons.size(), 1u);
    EXPECT_EQ(t::component<engine::Parent>(world, weapons[0]).entity, hand);
    EXPECT_EQ(t::component<engine::Transform>(world, weapons[0]),
              grip_transform(held_grip(HeldGrips{}, "Axe_01", "hand_r", WeaponGrip{}.grip)))
        << "the axe's own grip";

    // The player entity itself stays alive; a character missing from the snapshot counts as one
    // with nothing equipped.
    world.resource_mut<WorldState>().snapshot.characters.erase("kay");
    w.frames(2);
    EXPECT_TRUE(models<WeaponModel>(world).empty());
}

// A model without some bones: a mount without its bone is left out with one line in the log, the slot's
// other mounts are dressed, a held item without its hand is not shown, and nothing is retried later.
TEST(GearAttach, a_mount_whose_bone_is_missing_is_logged_once_and_skipped) {
    // Declared before the app that writes into it, so it is destroyed after it.
    t::LogLines info(engine::log::Level::Info);
    t::WorldApp w(VO_ASSET_DIR, std::nullopt, info.output());
    w.go(AppState::Characters);
    engine::World& world = w.world();
    const Entity character =
        world.spawn(GearAttach{}, PreviewEquipment{{{"Legs", "Plate_Legs_04"}, {"MainHand", "Sword_04"}}},
                    engine::Transform{});
    // Two of the three bones the legs need, and no hand for the sword.
    for (const char* bone : {"leg_l_pivot", "leg_r_pivot"}) {
        const Entity e = world.spawn(engine::Name{bone}, engine::Transform{});
        world.add_child(character, e);
    }
    // Ten frames give a line repeated on each retry the chance to show up in the counts below.
    w.frames(10);
    EXPECT_EQ(info.count("gear_mount: no anchor 'hips' for Plate_Legs_04 (Legs)"), 1u);
    // The bare prefix also occurs just once, so the sword's missing hand adds no line of this
    // kind.
    EXPECT_EQ(info.count("gear_mount:"), 1u);
    std::multiset<std::size_t> rows;
    for (auto [e, piece] : world.query<Entity, const WornPiece&>()) rows.insert(piece.mount);
    EXPECT_EQ(rows, (std::multiset<std::size_t>{3, 4})) << "both legs, no hips";
    EXPECT_TRUE(models<WeaponModel>(world).empty()) << "no right hand, no sword";

    // A new item in the slot tries again, and says so again.
    writable<PreviewEquipment>(world, character).equipment["Legs"] = "Chain_Legs_08";
    w.frames(3);
    EXPECT_EQ(info.count("gear_mount: no anchor 'hips' for Chain_Legs_08 (Legs)"), 1u);
}

}  // namespace
}  // namespace client
