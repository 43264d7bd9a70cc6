/*
 * Drives the pause menu by key and mouse in a HUD app connected to a local test server. Escape
 * toggles the menu, and its buttons change the app's state, send messages to the server or end the
 * program. The tests check both sides: the state and menu entities in the client, and the messages
 * that arrived at the server. Messages arrive asynchronously, so the server side is polled, not
 * read once.
 */
#include "ui/hud/pause_menu.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/hud_app.h"
#include "common/net_helpers.h"
#include "test_server.h"
#include "ui/hud/hud_nodes.h"
#include "ui/hud/ui_hover.h"
#include "world/game_entity.h"
#include "world/move_input.h"

namespace client {
namespace {

using engine::Entity;
using game::ClientMessage;
using testing::HudApp;

struct PauseInWorld : HudApp {
    test_server::TestServer server;

    // The connection is made once the HUD app is built. A failure is reported with EXPECT because
    // the ASSERT macros return from the function, which a constructor does not allow.
    PauseInWorld() { EXPECT_TRUE(testing::connect_to(net(), server)); }
    void escape() { press_named(engine::NamedKey::Escape, engine::KeyCode::Escape); }
    // Looks the root up afresh, since the menu is a new entity each time it opens; empty means
    // that it is closed.
    std::optional<Entity> menu() {
        auto roots = world().query<Entity, engine::With<PauseRoot>>();
        for (Entity e : roots) return e;
        return std::nullopt;
    }
    // Waits until the server has received the message, in any order with the others.
    bool server_got(const ClientMessage& m) {
        return test_server::TestServer::wait_until([&] {
            // Fetched once per try, so that begin and end belong to the same list.
            const auto got = server.received();
            return std::find(got.begin(), got.end(), m) != got.end();
        });
    }
    // Counts what has arrived so far without waiting, so the caller must first give late messages
    // time to come in.
    size_t server_count(const ClientMessage& m) {
        const auto got = server.received();
        return static_cast<size_t>(std::count(got.begin(), got.end(), m));
    }
};

TEST(PauseMenu, escape_opens_it_over_the_world_and_closes_it_again) {
    PauseInWorld hud;
    EXPECT_FALSE(hud.menu());
    hud.escape();
    const auto menu = hud.menu();
    ASSERT_TRUE(menu);
    EXPECT_TRUE(hud.world().get<GameEntity>(*menu));
    EXPECT_EQ(hud.layout(*menu).size, glm::vec2(1920, 1080));
    std::vector<std::string> labels;
    for (Entity button : hud.children(*menu)) {
        labels.push_back(hud.caption(button));
        EXPECT_EQ(hud.layout(button).size, glm::vec2(220, 44)) << labels.back();
        EXPECT_FALSE(hud.world().get<BlocksClicks>(button)) << "the pointer reaches the world";
    }
    EXPECT_EQ(labels, (std::vector<std::string>{"Resume", "Characters", "Settings", "Log Out", "Quit Game"}));

    // Hovering a button does not keep clicks from the world.
    hud.move_to(hud.centre(hud.node_with_text("Resume")));
    EXPECT_FALSE(hud.world().resource<UiHovered>().value);
    // The HUD beneath is out of reach: the backpack button under the darkened layer opens nothing.
    Entity backpack{};
    for (auto [e, role] : hud.world().query<Entity, const CircleButton&>())
        if (role == CircleButton::Backpack) backpack = e;
    // The click lands on the backpack's place on screen, where the menu's full-window layer lies
    // above it.
    hud.click(backpack);
    EXPECT_FALSE(hud.world().resource<HudFlags>().inventory_open);
    EXPECT_FALSE(hud.world().resource<UiHovered>().value) << "while the world still takes clicks";

    hud.escape();
    EXPECT_FALSE(hud.menu());
    hud.escape();
    ASSERT_TRUE(hud.menu());
    EXPECT_NE(*hud.menu(), *menu) << "a fresh tree";

    hud.click("Resume");
    EXPECT_FALSE(hud.world().resource<HudFlags>().pause_open);
    // The button clears the flag; the tree is looked for after a further frame.
    hud.frame();
    EXPECT_FALSE(hud.menu());
    EXPECT_EQ(hud.state(), AppState::Game);
}

TEST(PauseMenu, characters_asks_to_deselect_and_goes_to_the_character_list) {
    PauseInWorld hud;
    hud.escape();
    hud.click("Characters");
    EXPECT_EQ(hud.state(), AppState::Characters);
    EXPECT_TRUE(hud.server_got(ClientMessage::DeselectCharacter{}));
    EXPECT_FALSE(hud.menu()) << "gone with the world";
}

TEST(PauseMenu, log_out_says_goodbye_disconnects_and_goes_to_the_intro) {
    PauseInWorld hud;
    hud.escape();
    hud.click("Log Out");
    EXPECT_EQ(hud.state(), AppState::Intro);
    EXPECT_FALSE(hud.net().connected);
    // The message has to be sent before the connection is closed, or the server would never see
    // it.
    EXPECT_TRUE(hud.server_got(ClientMessage::Logout{}));
}

TEST(PauseMenu, settings_returns_to_the_world_and_a_walking_character_is_stopped_first) {
    PauseInWorld hud;
    // Set directly, as if a movement key were held, so that leaving for the settings has a walk to
    // stop.
    hud.world().resource_mut<MoveInput>().direction = {0.0f, 1.0f};
    hud.escape();
    hud.click("Settings");
    EXPECT_EQ(hud.state(), AppState::Settings);
    EXPECT_EQ(hud.world().resource<SettingsReturn>().state, AppState::Game);
    // Cleared on the way out, so the menu does not reappear when Back returns to the world.
    EXPECT_FALSE(hud.world().resource<HudFlags>().pause_open);
    EXPECT_EQ(hud.world().resource<MoveInput>().direction, glm::vec2(0.0f));
    const ClientMessage stop = ClientMessage::Move{{0.0f, 0.0f}};
    EXPECT_TRUE(hud.server_got(stop));

    hud.click("Back");
    EXPECT_EQ(hud.state(), AppState::Game);
    hud.frames(2);
    EXPECT_FALSE(hud.menu());

    // Standing still, leaving sends no stop.
    hud.escape();
    hud.click("Settings");
    EXPECT_EQ(hud.state(), AppState::Settings);
    hud.click("Back");
    // The condition is never true, so this is a plain pause of 100 ms in which an unwanted second
    // stop could arrive. The count of 1 is the stop from the first visit.
    test_server::TestServer::wait_until([] { return false; }, std::chrono::milliseconds(100));
    EXPECT_EQ(hud.server_count(stop), 1u);
}

TEST(PauseMenu, quit_says_goodbye_and_ends_the_program) {
    PauseInWorld hud;
    hud.escape();
    hud.press_at(hud.centre(hud.node_with_text("Quit Game")));
    const auto exit = hud.app.should_exit();
    ASSERT_TRUE(exit);
    EXPECT_TRUE(exit->is_success());
    // The goodbye must go out even though the program is ending.
    EXPECT_TRUE(hud.server_got(ClientMessage::Logout{}));
}

TEST(PauseMenu, without_a_connection_the_buttons_still_move) {
    // Uses the plain HudApp, which has no server, so the deselect message has nowhere to go and
    // must not hold up the change of state.
    HudApp hud;
    hud.press_named(engine::NamedKey::Escape, engine::KeyCode::Escape);
    hud.click("Characters");
    EXPECT_EQ(hud.state(), AppState::Characters);
}

}  // namespace
}  // namespace client
