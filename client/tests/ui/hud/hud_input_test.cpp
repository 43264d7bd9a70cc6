/*
 * Tests how key presses, round buttons and world picks turn into HUD flags, target changes and
 * requests to the server. InputRig runs hud_input_system alone with hand-filled resources, and a
 * table of rows sets the state before one update and compares the state and the sent messages
 * after it. A second test presses Escape repeatedly to fix the closing order. The last one uses
 * the whole client, where the open chat input has to hold the keyboard by itself. Rows share one
 * rig, so each row has to overwrite or reset what the previous one touched.
 */
#include "ui/hud/hud_input.h"

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/hud_app.h"
#include "common/net_helpers.h"
#include "common/screen_app.h"
#include "engine/input/button_input.h"
#include "proto/client_message.h"
#include "test_server.h"

namespace client {
namespace {

using engine::KeyCode;
using game::ClientMessage;
using game::TargetType;

// The two components are world x and world z; height is kept out of it.
constexpr glm::vec2 HERE{160.0f, 500.0f};  // where the local player stands

using Pick = std::optional<std::pair<EntityId, glm::vec2>>;

// hud_input_system alone, with a connection to the scripted server that records what it sends.
struct InputRig {
    // The order of these members matters: sent is bound to server and so has to be built after it.
    test_server::TestServer server;
    testing::SentMessages sent{server};
    engine::App app;
    engine::Entity backpack, chest_button;
    // Holds the player's entity while it exists, so that rows can take the player away and bring
    // it back.
    std::optional<engine::Entity> local_player;

    // Inserts the resources and connects before the system's first run. EXPECT rather than ASSERT,
    // as a constructor cannot return from a fatal assertion.
    InputRig() {
        engine::World& w = app.world();
        w.init_resource<HudFlags>();
        w.init_resource<CurrentTarget>();
        w.init_resource<VendorUi>();
        w.init_resource<PickResult>();
        w.init_resource<KeyboardCaptured>();
        w.init_resource<PlacingDeed>();
        w.init_resource<NetClient>();
        w.init_resource<engine::ButtonInput<KeyCode>>();
        Session session;
        // Account and character together name the local player: "ann" and "Hero" belong to the
        // entity id "ann:hero" spawned below, with the character in lower case.
        session.account = "ann";
        session.character = "Hero";
        w.insert_resource(session);
        WorldState state;
        state.received = true;
        // Distances from HERE decide these tiles. (168, 500) is exactly 8 away and (168, 501) is
        // sqrt(65), about 8.06, just beyond reach. The chapel is also at 8, so its kind must be
        // what refuses it. The last two are 4 and 3 away, so for them ownership alone can refuse.
        state.snapshot.houses = {
            {168, 500, game::HouseKind::House, game::HouseFacing::South, "ANN", "Ann"},
            {168, 501, game::HouseKind::House, game::HouseFacing::South, "ann", "Ann"},
            {152, 500, game::HouseKind::Chapel, game::HouseFacing::South, "ann", "Ann"},
            {156, 500, game::HouseKind::House, game::HouseFacing::South, "bob", "Bob"},
            {157, 500, game::HouseKind::House, game::HouseFacing::South, "annx", "Annx"}};
        w.insert_resource(std::move(state));
        // Buttons without layout or mouse: the test writes their Interaction directly.
        backpack = w.spawn(CircleButton::Backpack, engine::ui::Interaction::None);
        chest_button = w.spawn(CircleButton::Chest, engine::ui::Interaction::None);
        // Gives the target "2" used by many rows an entity in the world, one unit from the player.
        w.spawn(EntityId{EntityId::Mob{2}}, RenderTarget{{HERE.x + 1, 0, HERE.y}});
        // Without a connection no request could reach the server, and the rows that expect
        // messages would fail.
        EXPECT_TRUE(testing::connect_to(w.resource_mut<NetClient>(), server));
        app.add_systems(engine::Schedule::Update, engine::system<hud_input_system>());
        // One idle update first, so the first row of the table does not coincide with the system's
        // first run.
        app.update();
    }

    engine::World& world() { return app.world(); }
    // Acts on a change only: asking twice for the same state neither spawns a second player nor
    // despawns a missing one.
    void set_local_player(bool present) {
        if (present && !local_player)
            local_player =
                world().spawn(EntityId{EntityId::Player{"ann:hero"}}, RenderTarget{{HERE.x, 3, HERE.y}});
        // The optional is emptied in the same step that hands over the entity, so no stale handle
        // is left for a later call.
        if (!present && local_player) world().despawn(*std::exchange(local_player, std::nullopt));
    }
};

// One table entry: state before, input, and state expected afterwards. The defaults describe an
// idle HUD with a player present, and they apply to the expectations too. A row that sets flags
// but omits flags_after therefore expects all flags closed, and one that omits sent expects
// silence. Designated initialisers must follow this field order.
struct Row {
    const char* name;
    // before
    HudFlags flags{};
    CurrentTarget target{};
    // Sell on both sides, so a switch to the Buy tab on opening a vendor shows up as a difference.
    VendorTab tab = VendorTab::Sell;
    bool captured = false;
    bool placing = false;
    bool local_player = true;
    // input
    std::vector<KeyCode> keys{};
    std::optional<CircleButton> round_button{};
    // The picked entity and the x and z of the hit; empty when nothing was picked.
    Pick pick{};
    // after
    HudFlags flags_after{};
    CurrentTarget target_after{};
    VendorTab tab_after = VendorTab::Sell;
    std::vector<ClientMessage> sent{};
};

CurrentTarget mob_target() {
    return {TargetType::Mob, "2"};
}

// Spares the rows from spelling out the nested pair inside an optional.
Pick picked(EntityId id, glm::vec2 at) {
    return std::pair{std::move(id), at};
}

TEST(HudInput, keys_buttons_and_picks_set_flags_and_send_requests) {
    // Clearing a target is also told to the server, as a SetTarget with type None and an empty id.
    const ClientMessage clear_target = ClientMessage::SetTarget{TargetType::None, "", false};
    const HudFlags inventory{.inventory_open = true};
    const HudFlags pause{.pause_open = true};
    // Reach is inclusive: vendors at 10, corpses and the shared chest at 6, own houses at 8. The
    // rows test the limit itself and a point just past it. House picks pass {0, 0} as the hit, far
    // from the player, and the near house still answers, so its distance must come from the tile
    // in the snapshot and not from the hit point.
    const std::vector<Row> rows = {
        // Hot keys.
        {.name = "I opens the inventory", .keys = {KeyCode::KeyI}, .flags_after = inventory},
        {.name = "I closes it again", .flags = inventory, .keys = {KeyCode::KeyI}},
        {.name = "E opens the player window", .keys = {KeyCode::KeyE}, .flags_after = {.player_open = true}},
        {.name = "1 asks for an attack",
         .target = {TargetType::Mob, "2"},
         .keys = {KeyCode::Digit1},
         .target_after = {TargetType::Mob, "2"},
         .sent = {ClientMessage::AttackTarget{}}},
        {.name = "Escape with nothing open clears the target",
         .target = {TargetType::Mob, "2"},
         .keys = {KeyCode::Escape},
         .sent = {clear_target}},
        {.name = "Escape with nothing open and no target opens the pause menu",
         .keys = {KeyCode::Escape},
         .flags_after = pause},
        {.name = "Escape closes the pause menu", .flags = pause, .keys = {KeyCode::Escape}},
        {.name = "Escape clears a target before closing the pause menu",
         .flags = pause,
         .target = {TargetType::Mob, "2"},
         .keys = {KeyCode::Escape},
         .flags_after = pause,
         .sent = {clear_target}},
        {.name = "Escape during a deed placement is the placement's",
         .flags = inventory,
         .target = {TargetType::Mob, "2"},
         .placing = true,
         .keys = {KeyCode::Escape},
         .flags_after = inventory,
         .target_after = {TargetType::Mob, "2"}},
        // A text input holds the keyboard.
        {.name = "captured: I does nothing", .captured = true, .keys = {KeyCode::KeyI}},
        {.name = "captured: E does nothing", .captured = true, .keys = {KeyCode::KeyE}},
        {.name = "captured: 1 sends nothing",
         .target = {TargetType::Mob, "2"},
         .captured = true,
         .keys = {KeyCode::Digit1},
         .target_after = {TargetType::Mob, "2"}},
        {.name = "captured: Escape closes nothing",
         .flags = inventory,
         .target = {TargetType::Mob, "2"},
         .captured = true,
         .keys = {KeyCode::Escape},
         .flags_after = inventory,
         .target_after = {TargetType::Mob, "2"}},
        {.name = "captured: the backpack button still works",
         .captured = true,
         .round_button = CircleButton::Backpack,
         .flags_after = inventory},
        {.name = "captured: a pick still works",
         .captured = true,
         .pick = picked(EntityId::Corpse{7}, {HERE.x + 6, HERE.y}),
         .sent = {ClientMessage::LootCorpse{7}}},
        // Round buttons.
        {.name = "the backpack button opens the inventory",
         .round_button = CircleButton::Backpack,
         .flags_after = inventory},
        {.name = "the chest button closes the player window",
         .flags = {.player_open = true},
         .round_button = CircleButton::Chest},
        // Picks in the world.
        {.name = "an NPC at 10 opens its vendor on the Buy tab",
         .pick = picked(EntityId::Npc{"smith"}, {HERE.x + 10, HERE.y}),
         .flags_after = {.vendor = "smith"},
         .tab_after = VendorTab::Buy,
         .sent = {ClientMessage::OpenVendor{"smith"}}},
        {.name = "an NPC at 10.01 is out of reach",
         .pick = picked(EntityId::Npc{"smith"}, {HERE.x + 10.01f, HERE.y})},
        {.name = "the NPC whose vendor is open: nothing",
         .flags = {.vendor = "smith"},
         .pick = picked(EntityId::Npc{"smith"}, {HERE.x + 1, HERE.y}),
         .flags_after = {.vendor = "smith"}},
        {.name = "another NPC switches the vendor window",
         .flags = {.vendor = "smith"},
         .pick = picked(EntityId::Npc{"baker"}, {HERE.x, HERE.y - 3}),
         .flags_after = {.vendor = "baker"},
         .tab_after = VendorTab::Buy,
         .sent = {ClientMessage::OpenVendor{"baker"}}},
        {.name = "no local player: an NPC opens nothing",
         .local_player = false,
         .pick = picked(EntityId::Npc{"smith"}, HERE)},
        {.name = "a corpse at 6 is looted",
         .pick = picked(EntityId::Corpse{7}, {HERE.x, HERE.y + 6}),
         .sent = {ClientMessage::LootCorpse{7}}},
        {.name = "a corpse at 6.01 is not", .pick = picked(EntityId::Corpse{7}, {HERE.x, HERE.y + 6.01f})},
        {.name = "no local player: a corpse is not looted",
         .local_player = false,
         .pick = picked(EntityId::Corpse{7}, HERE)},
        {.name = "the own house at 8, its owner in other letter case, asks for its chest",
         .pick = picked(EntityId::House{168, 500}, {0, 0}),
         .sent = {ClientMessage::OpenHouseChest{168, 500}}},
        {.name = "the own house beyond 8", .pick = picked(EntityId::House{168, 501}, {0, 0})},
        {.name = "an own chapel has no chest", .pick = picked(EntityId::House{152, 500}, {0, 0})},
        {.name = "somebody else's house", .pick = picked(EntityId::House{156, 500}, {0, 0})},
        {.name = "an owner with a longer name", .pick = picked(EntityId::House{157, 500}, {0, 0})},
        {.name = "a house whose chest is open already",
         .flags = {.house_chest = std::pair(168, 500)},
         .pick = picked(EntityId::House{168, 500}, {0, 0}),
         .flags_after = {.house_chest = std::pair(168, 500)}},
        {.name = "a house the snapshot does not hold", .pick = picked(EntityId::House{1, 1}, HERE)},
        {.name = "the shared chest at 6 opens the Trade Chest",
         .pick = picked(EntityId::Chest{}, {HERE.x - 6, HERE.y}),
         .flags_after = {.chest_open = true}},
        {.name = "the shared chest beyond 6", .pick = picked(EntityId::Chest{}, {HERE.x - 6.5f, HERE.y})},
        {.name = "a mob opens nothing", .pick = picked(EntityId::Mob{2}, HERE)},
        {.name = "a player opens nothing", .pick = picked(EntityId::Player{"bo:zed"}, HERE)},
        {.name = "a resource node opens nothing", .pick = picked(EntityId::Node{161, 500}, HERE)},
    };

    // One connection serves the whole table, which avoids connecting again for each row.
    InputRig rig;
    engine::World& w = rig.world();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // All inputs are written for each row, even those at their defaults, because the update of
        // the previous row may have changed them.
        w.resource_mut<HudFlags>() = row.flags;
        w.resource_mut<CurrentTarget>() = row.target;
        w.resource_mut<VendorUi>().tab = row.tab;
        w.resource_mut<KeyboardCaptured>().value = row.captured;
        w.resource_mut<PlacingDeed>().active = row.placing;
        rig.set_local_player(row.local_player);
        auto& keys = w.resource_mut<engine::ButtonInput<KeyCode>>();
        // Drops the keys of the previous row. Otherwise a key used twice in a row would still be
        // held and not count as a new press.
        keys = {};
        for (KeyCode k : row.keys) keys.press(k);
        // Inserting over the existing Interaction replaces it, which stands for a mouse press on
        // that button.
        if (row.round_button)
            w.insert(row.round_button == CircleButton::Backpack ? rig.backpack : rig.chest_button,
                     engine::ui::Interaction::Pressed);
        w.resource_mut<PickResult>().hit = row.pick;

        rig.app.update();

        // Compares all flags, so a window that opens or closes by mistake fails the row as well.
        EXPECT_EQ(w.resource<HudFlags>(), row.flags_after);
        EXPECT_EQ(w.resource<CurrentTarget>().target_type, row.target_after.target_type);
        EXPECT_EQ(w.resource<CurrentTarget>().target_id, row.target_after.target_id);
        EXPECT_EQ(w.resource<VendorUi>().tab, row.tab_after);
        // The full list is compared in order, so an extra request fails just like a missing one.
        EXPECT_EQ(rig.sent.take(w.resource_mut<NetClient>()), row.sent);

        // A row without a round button does not write these two, so a press left here would act
        // again in the next row.
        for (engine::Entity b : {rig.backpack, rig.chest_button}) w.insert(b, engine::ui::Interaction::None);
        w.resource_mut<PickResult>() = {};
    }
}

TEST(HudInput, escape_closes_exactly_one_thing_per_press_in_order) {
    InputRig rig;
    engine::World& w = rig.world();
    // Presses Escape as a new key, runs one update and returns a copy of the flags, which later
    // presses do not alter.
    const auto escape = [&] {
        auto& keys = w.resource_mut<engine::ButtonInput<KeyCode>>();
        keys = {};
        keys.press(KeyCode::Escape);
        rig.app.update();
        return w.resource<HudFlags>();
    };

    // Everything Escape closes, open at once: each press closes the next in line.
    HudFlags all{.vendor = "smith",
                 .corpse = 7u,
                 .house_chest = std::pair(168, 500),
                 .inventory_open = true,
                 .player_open = true,
                 .chest_open = true,
                 .admin_open = true,
                 .tune_open = true,
                 .pw_change_open = true,
                 .demolish_open = true};
    // The world gets a copy. From here on, all serves as the expected state and is changed by the
    // steps below.
    w.resource_mut<HudFlags>() = all;
    // The closing order, first to last. The two dialogs come before the windows, and the admin and
    // tuning windows go last. Moving an entry here changes what a player loses with the first
    // press.
    const std::vector<std::function<void(HudFlags&)>> order = {
        [](HudFlags& f) { f.demolish_open = false; },  [](HudFlags& f) { f.pw_change_open = false; },
        [](HudFlags& f) { f.vendor.reset(); },         [](HudFlags& f) { f.corpse.reset(); },
        [](HudFlags& f) { f.house_chest.reset(); },    [](HudFlags& f) { f.chest_open = false; },
        [](HudFlags& f) { f.inventory_open = false; }, [](HudFlags& f) { f.player_open = false; },
        [](HudFlags& f) { f.admin_open = false; },     [](HudFlags& f) { f.tune_open = false; },
    };
    for (size_t i = 0; i < order.size(); ++i) {
        // Closes one thing in the expected state before the press. Equality then proves that the
        // press closed exactly that thing and left the others open.
        order[i](all);
        EXPECT_EQ(escape(), all) << "press " << i + 1;
    }
    // Confirms that the list covers everything opened above; a flag left out would still be set.
    EXPECT_EQ(all, HudFlags{});
    // Closing windows is local. With no target set, none of the ten presses has anything to tell
    // the server.
    EXPECT_TRUE(rig.sent.take(w.resource_mut<NetClient>()).empty());

    // Inventory and Player open and a target selected: inventory, player, target, pause on, pause off.
    w.resource_mut<HudFlags>() = {.inventory_open = true, .player_open = true};
    w.resource_mut<CurrentTarget>() = mob_target();
    EXPECT_EQ(escape(), (HudFlags{.player_open = true}));
    EXPECT_EQ(escape(), HudFlags{});
    // The target outlives both windows: it is cleared after they are closed and before the pause
    // menu may open.
    EXPECT_EQ(w.resource<CurrentTarget>().target_type, TargetType::Mob);
    EXPECT_EQ(escape(), HudFlags{});
    EXPECT_EQ(w.resource<CurrentTarget>().target_type, TargetType::None);
    EXPECT_EQ(escape(), (HudFlags{.pause_open = true}));
    EXPECT_EQ(escape(), HudFlags{});
    const std::vector<ClientMessage> cleared{ClientMessage::SetTarget{TargetType::None, "", false}};
    // Five presses, one message: just the third press, which clears the target, sends something.
    EXPECT_EQ(rig.sent.take(w.resource_mut<NetClient>()), cleared);
}

// Here KeyboardCaptured is not set by hand. Opening the chat must lead to it through the client's
// own systems, in time for the hot keys to see it.
TEST(HudInput, with_the_chat_input_open_the_hot_keys_do_nothing_in_the_running_client) {
    test_server::TestServer server;
    testing::HudApp hud;
    testing::connect(hud, server);
    testing::SentMessages sent{server};
    engine::World& w = hud.world();
    // The inventory is open too, so both KeyI and Escape would have a visible effect if they got
    // through.
    const HudFlags open{.inventory_open = true, .chat_open = true};
    w.resource_mut<HudFlags>() = open;
    w.resource_mut<CurrentTarget>() = mob_target();
    // Press and release take separate frames, so no key is still down when the next one is tried.
    for (KeyCode key : {KeyCode::KeyI, KeyCode::KeyE, KeyCode::Digit1, KeyCode::Escape}) {
        hud.frame([&](engine::InputFrame& in) { in.keys.press(key); });
        hud.frame([&](engine::InputFrame& in) { in.keys.release(key); });
    }
    EXPECT_EQ(w.resource<HudFlags>(), open);
    EXPECT_EQ(w.resource<CurrentTarget>().target_id, "2");
    EXPECT_TRUE(sent.take(hud).empty());

    // Closed again, the same keys act.
    w.resource_mut<HudFlags>().chat_open = false;
    // No frame runs between closing the chat and this press, so the keyboard has to be free again
    // within the same frame.
    hud.frame([&](engine::InputFrame& in) { in.keys.press(KeyCode::KeyE); });
    EXPECT_TRUE(w.resource<HudFlags>().player_open);
}

}  // namespace
}  // namespace client
