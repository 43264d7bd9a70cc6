/*
 * Checks how the name labels over world actors get their text, their screen position and their
 * lifetime. Text lookup is tested as a pure function of a snapshot; LabelRig then runs the one
 * label system in a bare app, where a test spawns actors, steps a frame and reads back the label
 * entities. The map in WorldLabels ties an actor's id to its label and must stay in step with the
 * living entities. The last test runs the same labels inside the whole HUD, where leaving the
 * world has to clear them.
 */
#include "ui/hud/name_labels.h"

#include <map>
#include <string>

#include <gtest/gtest.h>

#include "common/hud_app.h"
#include "common/world_app.h"
#include "engine/ecs/hierarchy.h"

namespace client {
namespace {

using engine::Entity;
using engine::ui::Display;
using engine::ui::px;

// A camera at the origin looking down -Z over a 1920 x 1080 view: a point straight ahead lands in the
// middle, at (960, 540).
constexpr glm::vec2 MIDDLE{960.0f, 540.0f};

// Shared by the text cases and LabelRig. The key "ann:hero" belongs to the rig's session, account
// "ann" with character "Hero", so that entry is the local player. Mobs, NPCs and corpses get just
// a name here, because their labels show nothing else.
game::WorldSnapshot snapshot() {
    game::WorldSnapshot w;
    game::CharacterSnapshot me;
    me.name = "Hero";
    me.level = 3;
    w.characters["ann:hero"] = me;
    game::CharacterSnapshot other;
    other.name = "Ann";
    other.level = 7;
    w.characters["bob:ann"] = other;
    w.mobs[2].name = "Elder Orc Shaman";
    w.npcs["smith"].name = "Smith";
    w.corpses[9].name = "Goblin";
    w.houses = {{150, 490, game::HouseKind::Chapel, game::HouseFacing::South, "bob", "Bob"},
                {170, 490, game::HouseKind::House, game::HouseFacing::East, "cy", "Cy"}};
    return w;
}

TEST(WorldLabels, texts_from_the_snapshot) {
    const game::WorldSnapshot w = snapshot();
    // An id with no match in the snapshot gives an empty text rather than an error: House{150,
    // 491} is one tile off Bob's chapel and finds nothing. The chest has a fixed text and needs no
    // snapshot entry, while a resource node has no label text.
    const std::pair<EntityId, std::string> cases[] = {
        {EntityId::Player{"bob:ann"}, "Ann [7]"},
        {EntityId::Player{"nobody:x"}, ""},
        {EntityId::Mob{2}, "Elder Orc Shaman"},
        {EntityId::Mob{3}, ""},
        {EntityId::Npc{"smith"}, "Smith"},
        {EntityId::Corpse{9}, "Goblin"},
        {EntityId::House{150, 490}, "Bob's Chapel"},
        {EntityId::House{170, 490}, "Cy's House"},
        {EntityId::House{150, 491}, ""},
        {EntityId::Chest{}, "Trade Chest"},
        {EntityId::Node{140, 480}, ""},
    };
    for (const auto& [id, text] : cases) EXPECT_EQ(label_text(id, w), text) << text;
}

// update_world_labels alone, with one camera looking down -Z from the origin and the label layer.
struct LabelRig {
    engine::App app;
    Entity camera, layer;

    // The snapshot, session, label map and UI context go in before the first update, since the
    // system works from resources. Exactly one GameCamera is spawned, which the system requires;
    // its default transform puts it at the origin.
    LabelRig() {
        engine::World& w = app.world();
        WorldState state;
        state.snapshot = snapshot();
        state.received = true;
        w.insert_resource(std::move(state));
        Session session;
        session.account = "ann";
        session.character = "Hero";
        w.insert_resource(std::move(session));
        w.init_resource<WorldLabels>();
        w.init_resource<engine::ui::UiContext>();
        camera = w.spawn(GameCamera{}, engine::Camera{}, engine::Transform{});
        layer = w.spawn(WorldLabelLayer{}, engine::ui::Node{});
        app.add_systems(engine::Schedule::Update, engine::system<update_world_labels>());
    }
    engine::World& world() { return app.world(); }
    // The system finds an actor by its EntityId and places the label from RenderTarget, so these
    // two components are all that an actor needs here.
    Entity actor(EntityId id, glm::vec3 at) { return world().spawn(std::move(id), RenderTarget{at}); }
    void frame() { app.update(); }
    void move(Entity actor, glm::vec3 to) {
        if (auto* target = world().get_mut<RenderTarget>(actor)) target->position = to;
    }

    // Text is the key, so the actors in a test need distinct texts to be counted apart. This view
    // comes from the label entities themselves, independent of the WorldLabels map, and the tests
    // compare both.
    std::map<std::string, Entity> labels_by_text() {
        std::map<std::string, Entity> found;
        for (auto [e, text] : world().query<Entity, const engine::ui::Text&, engine::With<WorldLabel>>())
            found[text.text] = e;
        return found;
    }
    const engine::ui::Node& node(Entity label) {
        return testing::component<engine::ui::Node>(world(), label);
    }
    // Goes through the system's own map, so the actor must already have had a frame in which to
    // get its label.
    Entity label_of(const EntityId& id) { return world().resource<WorldLabels>().labels.at(id); }
};

TEST(WorldLabels, one_label_per_actor_but_the_local_player_under_the_layer) {
    LabelRig rig;
    // The local player has an actor like the others, but its id matches the session, so four
    // actors yield three labels.
    rig.actor(EntityId::Player{"ann:hero"}, {0, -2, -10});
    rig.actor(EntityId::Player{"bob:ann"}, {1, -2, -10});
    rig.actor(EntityId::Mob{2}, {-1, -2, -10});
    rig.actor(EntityId::Chest{}, {0, -4, -12});
    rig.frame();

    const auto labels = rig.labels_by_text();
    EXPECT_EQ(labels.size(), 3u);
    EXPECT_EQ(rig.world().resource<WorldLabels>().labels.size(), 3u);
    for (const char* text : {"Ann [7]", "Elder Orc Shaman", "Trade Chest"}) {
        ASSERT_TRUE(labels.contains(text)) << text;
        const auto* parent = rig.world().get<engine::Parent>(labels.at(text));
        EXPECT_TRUE(parent && parent->entity == rig.layer) << text;
        EXPECT_EQ(testing::component<engine::ui::Text>(rig.world(), labels.at(text)).font_size, 14.0f);
    }
    EXPECT_FALSE(rig.world().resource<WorldLabels>().labels.contains(EntityId::Player{"ann:hero"}));

    rig.frame();
    EXPECT_EQ(rig.labels_by_text().size(), 3u) << "each actor keeps its one label";
}

TEST(WorldLabels, placed_above_the_actor_and_hidden_behind_the_camera_or_far_beside_the_window) {
    LabelRig rig;
    // Straight ahead once raised: 2 units for everyone, 3.4 for a house.
    const Entity mob = rig.actor(EntityId::Mob{2}, {0, -2, -10});
    rig.actor(EntityId::House{150, 490}, {0, -3.4f, -20});
    const Entity smith_actor = rig.actor(EntityId::Npc{"smith"}, {3, -2, -10});
    // Two frames run before the positions are read, so the checks do not depend on a new label
    // being placed in the same frame that creates it.
    rig.frame();
    rig.frame();

    for (const EntityId& id : {EntityId(EntityId::Mob{2}), EntityId(EntityId::House{150, 490})}) {
        const engine::ui::Node& node = rig.node(rig.label_of(id));
        EXPECT_EQ(node.position_type, engine::ui::PositionType::Absolute);
        EXPECT_EQ(node.display, Display::Flex);
        // Both raised points lie on the camera's axis, so they land on (960, 540) whatever their
        // depth: the mob at -2 + 2 = 0 and the house at -3.4 + 3.4 = 0. The label's left edge is
        // then 960 - 40 = 920.
        EXPECT_EQ(node.inset.left, px(MIDDLE.x - 40)) << "40 px left of the point";
        EXPECT_EQ(node.inset.top, px(MIDDLE.y));
    }
    const engine::ui::Node& smith = rig.node(rig.label_of(EntityId::Npc{"smith"}));
    // The exact x depends on the field of view, so just the side is checked. The height is exact,
    // because the raised point is level with the camera.
    EXPECT_GT(smith.inset.left.value, MIDDLE.x) << "right of the middle";
    EXPECT_EQ(smith.inset.top, px(MIDDLE.y));

    // Far beside the window it could not be seen: hidden like a label behind the camera.
    rig.move(smith_actor, {100, -2, -10});
    rig.frame();
    EXPECT_EQ(rig.node(rig.label_of(EntityId::Npc{"smith"})).display, Display::None);

    // Behind the camera, then back in view.
    rig.move(mob, {0, -2, 10});
    rig.frame();
    EXPECT_EQ(rig.node(rig.label_of(EntityId::Mob{2})).display, Display::None);
    rig.move(mob, {0, -2, -10});
    rig.frame();
    EXPECT_EQ(rig.node(rig.label_of(EntityId::Mob{2})).display, Display::Flex);
    EXPECT_EQ(rig.node(rig.label_of(EntityId::Mob{2})).inset.left, px(MIDDLE.x - 40));
}

TEST(WorldLabels, follow_the_snapshot_and_leave_with_their_actor) {
    LabelRig rig;
    const Entity mob = rig.actor(EntityId::Mob{2}, {0, -2, -10});
    rig.actor(EntityId::Corpse{9}, {1, -2, -10});
    rig.frame();
    // Kept so that the later checks can tell a label that was updated from one that was replaced.
    const Entity mob_label = rig.label_of(EntityId::Mob{2});

    // A renamed mob is re-texted in place.
    rig.world().resource_mut<WorldState>().snapshot.mobs[2].name = "Orc";
    rig.frame();
    EXPECT_EQ(rig.label_of(EntityId::Mob{2}), mob_label);
    EXPECT_EQ(testing::component<engine::ui::Text>(rig.world(), mob_label).text, "Orc");

    // The mob dies and its actor goes: so does its label, in the first frame after.
    rig.world().despawn(mob);
    rig.frame();
    EXPECT_FALSE(rig.world().is_alive(mob_label));
    EXPECT_FALSE(rig.world().resource<WorldLabels>().labels.contains(EntityId::Mob{2}));
    EXPECT_EQ(rig.labels_by_text().size(), 1u);
    EXPECT_TRUE(rig.labels_by_text().contains("Goblin")) << "the corpse keeps its own label";

    // A label removed by something else is replaced.
    const Entity corpse_label = rig.label_of(EntityId::Corpse{9});
    // Just the label entity goes; its entry in WorldLabels still names the dead entity. The system
    // has to notice that and spawn a new label for the corpse, whose actor is still there.
    rig.world().despawn(corpse_label);
    rig.frame();
    EXPECT_NE(rig.label_of(EntityId::Corpse{9}), corpse_label);
    EXPECT_EQ(rig.labels_by_text().size(), 1u);
}

TEST(WorldLabels, nothing_moves_without_exactly_one_camera) {
    LabelRig rig;
    const Entity mob = rig.actor(EntityId::Mob{2}, {0, -2, -10});
    rig.frame();
    const Entity label = rig.label_of(EntityId::Mob{2});
    // The second camera arrives before the mob goes, so no frame runs in between. Had the system
    // run its normal pass, the mob's label would have been removed; its survival shows that the
    // whole pass was skipped, clean-up included.
    rig.world().spawn(GameCamera{}, engine::Camera{}, engine::Transform{});
    rig.world().despawn(mob);
    rig.frame();
    EXPECT_TRUE(rig.world().is_alive(label)) << "two cameras: the frame is skipped";
    EXPECT_EQ(rig.world().resource<WorldLabels>().labels.size(), 1u);
}

TEST(WorldLabels, the_hud_labels_the_trade_chest_and_empties_the_map_on_leaving) {
    testing::HudApp hud;
    hud.frames(2);
    ASSERT_EQ(hud.world().resource<WorldLabels>().labels.size(), 1u) << "the chest is the only actor yet";
    const Entity chest = hud.world().resource<WorldLabels>().labels.at(EntityId::Chest{});
    EXPECT_EQ(hud.text_of(chest), "Trade Chest");
    const engine::ui::ComputedNode laid_out = hud.layout(chest);
    EXPECT_GT(laid_out.size.x, 40.0f) << "laid out with its text";
    // Leaving must both despawn the label and empty the map, or the map would carry dead entities
    // into the next visit to the world.
    hud.go(AppState::Characters);
    EXPECT_TRUE(hud.world().resource<WorldLabels>().labels.empty());
    EXPECT_FALSE(hud.world().is_alive(chest));
}

}  // namespace
}  // namespace client
