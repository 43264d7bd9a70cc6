/*
 * Exercises the windows that adjust how held and worn gear sits on a character. A test sets a
 * HudFlags entry or clicks a button to open a window, lets frames pass until its content is built,
 * then presses tabs, nudges and resets and compares the grip resources and the text shown. The
 * tune tabs come from the player's equipment, so gear has to be put on before they are read. One
 * test follows nudges all the way to the models on a hero; others cover the coin requests and the
 * text made for copying.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/hud_app.h"
#include "items/item_table.h"
#include "ui/tools/admin_window.h"
#include "ui/tools/grip_panel.h"
#include "ui/tools/grip_text.h"
#include "ui/tools/tune_buttons.h"
#include "ui/tools/tune_window.h"
#include "world/gear_attach.h"

namespace client {
namespace {

using engine::Entity;

// The HUD with one kind of tool window open.
struct ToolWindows : ::testing::Test {
    testing::HudApp client;

    HudFlags& flags() { return client.world().resource_mut<HudFlags>(); }
    std::optional<Entity> window(WindowKind kind) {
        for (auto [e, frame] : client.world().query<Entity, const GameWindow&>())
            if (frame.kind == kind) return e;
        return std::nullopt;
    }
    // The window of this kind must be open: the result of window() is dereferenced without a
    // check, so tests let a frame pass after setting the flag.
    Entity content(WindowKind kind) { return client.get<GameWindow>(*window(kind)).content; }
    // A nudge button of a row: the first whose role matches.
    template <class Role, class Match>
    Entity button(Match&& match) {
        // Many buttons share one role type, so the predicate picks the row by axis and the
        // direction by the sign of delta. A miss records a failure and returns an empty entity, as
        // the function has to return something.
        for (auto [e, role] : client.world().query<Entity, const Role&>())
            if (match(role)) return e;
        ADD_FAILURE() << "no such button";
        return {};
    }
    void equip(std::initializer_list<std::pair<const char*, const char*>> items) {
        PlayerData& player = client.world().resource_mut<PlayerData>();
        // The whole outfit is replaced, so slots that are not listed end up empty. The two frames
        // afterwards let whatever depends on the equipment catch up.
        player.equipment = {};
        for (const auto& [slot, item] : items) player.equipment[slot] = item;
        client.frames(2);
    }
    std::vector<std::string> tab_captions() {
        std::vector<std::string> out;
        // The tab buttons sit under the first child of the window's content, and their captions
        // are returned in that child order.
        for (Entity e : client.children(client.children(content(WindowKind::Tune)).at(0)))
            out.push_back(client.caption(e));
        return out;
    }
};

TEST_F(ToolWindows, the_admin_window_opens_empty_then_shows_the_weapon_tab) {
    flags().admin_open = true;
    client.frame();
    ASSERT_TRUE(window(WindowKind::Admin));
    EXPECT_TRUE(client.children(content(WindowKind::Admin)).empty()) << "filled from its second frame";
    client.frame();
    EXPECT_TRUE(
        client.shows("Held weapon offset.\nNudge until it sits right, then\nreport the numbers below."));
    // These are the seven values of the weapon grip, one per row: three for t, three for r and the
    // scale. The summary text checked next repeats them, with the scale unsigned.
    for (const char* value : {"+0.01", "-0.01", "+0.51", "+1.40", "+1.55", "+0.15", "+1.25"})
        EXPECT_TRUE(client.shows(value)) << value;
    EXPECT_TRUE(client.shows("T=(+0.01,-0.01,+0.51)\nR=(+1.40,+1.55,+0.15)\nS=1.25"));

    // Entities are compared instead of text, because a rebuild would show the same text on newly
    // spawned entities.
    const std::vector<Entity> built = client.children(content(WindowKind::Admin));
    client.click("Weapon");
    EXPECT_EQ(client.children(content(WindowKind::Admin)), built) << "the selected tab builds nothing again";

    client.click("Shield");
    EXPECT_EQ(client.world().resource<AdminState>().tab, 1);
    EXPECT_TRUE(
        client.shows("Off-hand shield offset.\nNudge until it sits right, then\nreport the numbers below."));
    const Entity scale_down =
        button<GripNudge>([](const GripNudge& n) { return n.axis == 6 && n.delta < 0; });
    // Each press takes 0.05 off the scale, so nine bring it from 0.90 to 0.45; the tolerance
    // absorbs the rounding of nine float steps. The button was looked up once, so it has to
    // survive the nudges.
    for (int i = 0; i < 9; ++i) client.click(scale_down);
    EXPECT_NEAR(client.world().resource<ShieldGrip>().grip.s, 0.45f, 1e-4f);
    EXPECT_TRUE(client.shows("+0.45"));

    client.click("Reset");
    // A default-constructed ShieldGrip holds the built-in values, which makes it the reference for
    // Reset.
    EXPECT_EQ(client.world().resource<ShieldGrip>().grip, ShieldGrip{}.grip);
    EXPECT_TRUE(client.shows("+0.90"));
}

TEST_F(ToolWindows, the_cheat_tab_asks_the_server_for_coins_per_press) {
    test_server::TestServer server;
    testing::SentMessages sent{server};
    testing::connect(client, server);
    // The tab is chosen before the window opens, so the first content built is already that of the
    // cheat tab.
    client.world().resource_mut<AdminState>().tab = ADMIN_CHEAT_TAB;
    flags().admin_open = true;
    client.frames(2);
    client.click("+1 Gold");
    client.click("+1 Gold");
    client.click("+1 Silver");
    client.click("+1 Copper");
    using game::ClientMessage;
    // Amounts are counted in copper: a silver is 100 and a gold 10000. Two presses on gold give
    // two messages of 10000 and are not merged into one.
    EXPECT_EQ(sent.take(client),
              testing::messages(ClientMessage::CheatAddCoins{10000}, ClientMessage::CheatAddCoins{10000},
                                ClientMessage::CheatAddCoins{100}, ClientMessage::CheatAddCoins{1}));
}

TEST_F(ToolWindows, grip_nudges_stop_the_scale_at_its_floor_and_copies_print_source_lines) {
    // 0.07 - 0.05 would leave 0.02, which is under the floor, so the scale stops at 0.05; the next
    // nudge would reach zero and is held at the same value.
    Grip grip{{}, {}, 0.07f};
    nudge_grip(grip, GRIP_SCALE_AXIS, -0.05f);
    EXPECT_EQ(grip.s, 0.05f);
    nudge_grip(grip, GRIP_SCALE_AXIS, -0.05f);
    EXPECT_EQ(grip.s, 0.05f);
    // Comparisons with NaN are false, so a carelessly written clamp would let it through and no
    // later nudge could get rid of it. The floor has to win here too.
    grip.s = std::numeric_limits<float>::quiet_NaN();
    nudge_grip(grip, GRIP_SCALE_AXIS, 0.05f);
    EXPECT_EQ(grip.s, 0.05f);
    EXPECT_EQ(grip_field_lines(DaggerGrip{}.grip),
              ".t = {-0.010f, -0.060f, -0.010f},\n.r = {1.400f, -1.550f, 0.450f},\n.s = 0.900f,");
    EXPECT_EQ(builtin_grip(0), WeaponGrip{}.grip);
    EXPECT_EQ(builtin_grip(2), DaggerGrip{}.grip);
}

TEST_F(ToolWindows, tune_tabs_follow_the_gear_in_their_order) {
    // Six filled slots give three tabs: Neck and Finger1 get none although their item exists, and
    // Chest drops out because its item name is unknown.
    equip({{"MainHand", "Pickaxe_01"},
           {"OffHand", "Shield_04"},
           {"Head", "Plate_Head_04"},
           {"Neck", "Plate_Head_04"},
           {"Finger1", "Plate_Head_04"},
           {"Chest", "no such item"}});
    const std::vector<TuneEntry> entries = tune_entries(client.world().resource<PlayerData>().equipment);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].caption, "Main Hand");
    // The off hand has two kinds of tab, chosen by the item in it: a shield gives OffShield here,
    // and the dagger equipped below gives OffOther.
    EXPECT_EQ(entries[1].tab, (TuneTab{TuneTab::Kind::Held, static_cast<uint8_t>(TuneHand::OffShield)}));
    EXPECT_EQ(entries[2].caption, "Head");
    equip({{"OffHand", "Dagger_12"}});
    EXPECT_EQ(tune_entries(client.world().resource<PlayerData>().equipment)[0].tab,
              (TuneTab{TuneTab::Kind::Held, static_cast<uint8_t>(TuneHand::OffOther)}));
}

TEST_F(ToolWindows, the_tune_window_edits_held_and_worn_grips_live) {
    equip({{"MainHand", "Pickaxe_01"}, {"Head", "Plate_Head_04"}});
    client.click("Tune");
    EXPECT_TRUE(flags().tune_open);
    client.frames(2);
    EXPECT_EQ(tab_captions(), (std::vector<std::string>{"Main Hand", "Head"}));
    EXPECT_TRUE(client.shows("Main Hand: Pickaxe"));

    // The first nudge edits the item's built-in entry in place.
    const Grip before = client.world().resource<HeldGrips>().entries.at("Pickaxe_01@hand_r");
    client.click(button<HeldNudge>([](const HeldNudge& n) { return n.axis == 0 && n.delta > 0; }));
    Grip after = client.world().resource<HeldGrips>().entries.at("Pickaxe_01@hand_r");
    EXPECT_FLOAT_EQ(after.t.x, before.t.x + 0.01f);
    // Putting x back in the copy lets one comparison cover all the values that should not have
    // changed.
    after.t.x = before.t.x;
    EXPECT_EQ(after, before) << "the other six values stay";
    EXPECT_TRUE(client.shows(signed_value(before.t.x + 0.01f)));

    client.click("Reset");
    EXPECT_EQ(client.world().resource<HeldGrips>().entries.at("Pickaxe_01@hand_r"), before);

    // A worn piece without an override shows its slot's mount; the first nudge starts from there.
    client.click("Head");
    client.frame();
    EXPECT_TRUE(client.shows("Head: " + game::item_by_name("Plate_Head_04")->display_name));
    // With the entry gone, the window has to fall back to the mount of the head slot. Its y is
    // 0.10, so one nudge of -0.01 creates an entry with 0.09.
    client.world().resource_mut<WornGrips>().entries.erase("Plate_Head_04");
    client.click(button<WornNudge>([](const WornNudge& n) { return n.axis == 1 && n.delta < 0; }));
    EXPECT_FLOAT_EQ(client.world().resource<WornGrips>().entries.at("Plate_Head_04").t.y, 0.09f);
    // Reset puts the built-in entry back, even though the test had erased it, instead of removing
    // the one the nudge made.
    client.click("Reset");
    EXPECT_EQ(client.world().resource<WornGrips>().entries.at("Plate_Head_04"),
              WornGrips::builtin().at("Plate_Head_04"));

    client.click("Tune");
    client.frame();
    EXPECT_FALSE(window(WindowKind::Tune));
    EXPECT_EQ(client.world().resource<TuneState>().selected,
              (TuneTab{TuneTab::Kind::Worn, static_cast<uint8_t>(game::EquipSlot::Head)}))
        << "the tab stays chosen";
}

// A hero wearing the player's gear on a small rig; each tool's nudge moves its model on the next frame.
TEST_F(ToolWindows, nudges_in_tune_and_admin_move_the_gear_on_the_hero) {
    equip({{"MainHand", "Pickaxe_01"}, {"OffHand", "Shield_04"}, {"Head", "Plate_Head_04"}});
    engine::World& world = client.world();
    const Entity hero = world.spawn(GearAttach{}, PreviewEquipment{world.resource<PlayerData>().equipment},
                                    engine::Transform{});
    // Gear hangs on bones found by name, so the two hands and the neck have to be under the hero
    // before the frames that attach the models.
    for (const char* bone : {"hand_r", "hand_l", "neck"}) {
        const Entity e = world.spawn(engine::Name{bone}, engine::Transform{});
        world.add_child(hero, e);
    }
    client.frames(2);
    // The argument serves to select the marker type. One piece of each sort is worn, so the first
    // match is the model wanted.
    auto model = [&]<class Marker>(Marker) {
        for (auto [e, marker] : world.query<Entity, const Marker&>()) return e;
        ADD_FAILURE() << "no model";
        return Entity{};
    };
    const Entity pickaxe = model(WeaponModel{});
    const Entity shield = model(OffhandModel{});
    const Entity helmet = model(WornPiece{});

    // The steps are stored as functions because their results depend on time: a button exists once
    // open has run and frames have passed, and the expected grip has to be read after the nudge.
    struct Case {
        const char* what;
        std::function<void()> open;
        std::function<Entity()> nudge;
        Entity moved;
        glm::vec3 step;
        std::function<Grip()> grip;
    };
    // The order matters: the second case switches tabs in the window the first one opened, and the
    // third closes that window before it turns to the admin one.
    const std::vector<Case> cases = {
        {"tune, main hand +x",
         [&] { flags().tune_open = true; },
         [&] { return button<HeldNudge>([](const HeldNudge& n) { return n.axis == 0 && n.delta > 0; }); },
         pickaxe,
         {0.01f, 0, 0},
         [&] { return held_grip(world.resource<HeldGrips>(), "Pickaxe_01", "hand_r", WeaponGrip{}.grip); }},
        {"tune, head -y",
         [&] { client.click("Head"); },
         [&] { return button<WornNudge>([](const WornNudge& n) { return n.axis == 1 && n.delta < 0; }); },
         helmet,
         {0, -0.01f, 0},
         [&] { return worn_grip(world.resource<WornGrips>(), "Plate_Head_04", MOUNTS[0]); }},
        {"admin, shield +z",
         [&] {
             flags().tune_open = false;
             flags().admin_open = true;
             client.frames(2);
             client.click("Shield");
         },
         [&] { return button<GripNudge>([](const GripNudge& n) { return n.axis == 2 && n.delta > 0; }); },
         shield,
         {0, 0, 0.01f},
         [&] {
             // The admin tab edits the shared ShieldGrip, passed here as the fallback. The model
             // follows it because this shield has no held entry of its own.
             return held_grip(world.resource<HeldGrips>(), "Shield_04", "hand_l",
                              world.resource<ShieldGrip>().grip);
         }},
    };
    for (const Case& c : cases) {
        c.open();
        client.frames(2);
        // Taken by value, since a reference into the component would show the moved position after
        // the nudge.
        const glm::vec3 before = client.get<engine::Transform>(c.moved).translation;
        client.click(c.nudge());
        client.frame();
        const engine::Transform& now = client.get<engine::Transform>(c.moved);
        EXPECT_NEAR(glm::distance(now.translation, before + c.step), 0.0f, 1e-5f) << c.what;
        // The distance check covers the direction and size of the move; this one compares the
        // whole transform, so rotation and scale have to agree with the grip as well.
        EXPECT_EQ(now, grip_transform(c.grip())) << c.what;
    }
    EXPECT_TRUE(world.is_alive(pickaxe) && world.is_alive(shield) && world.is_alive(helmet))
        << "a nudge moves the shown models, it does not rebuild them";
}

TEST_F(ToolWindows, tune_copies_are_table_entries_with_three_decimals) {
    const Grip grip{{0.01f, -0.01f, 0.51f}, {1.4f, 1.55f, 0.15f}, 1.25f};
    EXPECT_EQ(
        held_copy_text("Axe_01", held_grip_key("Axe_01", TuneHand::Main), grip),
        "{\n    // Axe_01\n    \"Axe_01@hand_r\",\n    {{0.010f, -0.010f, 0.510f}, {1.400f, 1.550f, 0.150f}, "
        "1.250f},\n},");
    // With no worn entries at all, shown_grip returns the mount of the chest slot: 0.2 in y, no
    // rotation and a scale of 1.
    EXPECT_EQ(
        worn_copy_text("Plate_Chest_04", shown_grip(WornGrips{{}}, "Plate_Chest_04", game::EquipSlot::Chest)),
        "// Plate_Chest_04\n{{0.000f, 0.200f, 0.000f}, {0.000f, 0.000f, 0.000f}, 1.000f},");
}

TEST_F(ToolWindows, nothing_tunable_says_so) {
    equip({});
    flags().tune_open = true;
    client.frames(2);
    EXPECT_TRUE(client.shows("Nothing worn.\nEquip gear to tune it."));
    // Without any tab there is nothing to select, so the selection stays unset instead of naming
    // an empty slot.
    EXPECT_FALSE(client.world().resource<TuneState>().selected);
}

}  // namespace
}  // namespace client
