/*
 * Tests the first screen of the client without any server: its layout, where its buttons lead, and
 * that only Quit Game ends the app. Each test starts a new app, which opens on this screen by
 * itself. A press asks for the next state, and one more frame is run before the state is checked.
 */
#include "ui/screens/intro.h"

#include <gtest/gtest.h>

#include "common/screen_app.h"

namespace client {
namespace {

TEST(IntroScreen, builds_title_four_buttons_and_the_notice_line) {
    testing::ScreenApp client;
    ASSERT_EQ(client.state(), AppState::Intro);
    EXPECT_EQ(client.outline(),
              (std::vector<std::string>{"title: VezezodOvad", "button: Join Server", "button: Info",
                                        "button: Settings", "button: Quit Game", "text: "}));
    const engine::Entity title = client.children(client.root()).at(0);
    EXPECT_EQ(client.get<engine::ui::Text>(title).font_size, 64.0f);
    const auto& root = client.get<engine::ui::Node>(client.root());
    EXPECT_EQ(root.row_gap, engine::ui::px(14));
    EXPECT_EQ(root.width, engine::ui::percent(100));
    EXPECT_EQ(client.get<MenuAction>(client.node_with_text("Quit Game")), MenuAction::Quit);
}

TEST(IntroScreen, buttons_lead_to_their_screens_and_settings_come_back_here) {
    struct Case {
        const char* button;
        AppState next;
    };
    // Every case gets its own app, because the press before it has already left the intro screen.
    for (const Case& c : {Case{"Join Server", AppState::JoinServer}, Case{"Info", AppState::Info},
                          Case{"Settings", AppState::Settings}}) {
        testing::ScreenApp client;
        // Planted with a different state, so finding Intro afterwards proves that the press itself
        // wrote the return target.
        client.world().resource_mut<SettingsReturn>().state = AppState::Game;
        client.click(c.button);
        client.frame();
        EXPECT_EQ(client.state(), c.next) << c.button;
        if (c.next != AppState::Settings) continue;
        EXPECT_EQ(client.world().resource<SettingsReturn>().state, AppState::Intro);
        // Back on the settings screen must use the stored target, which closes the round trip.
        client.click("Back");
        client.frame();
        EXPECT_EQ(client.state(), AppState::Intro);
    }
}

TEST(IntroScreen, quit_asks_for_a_successful_exit_and_keys_do_nothing) {
    testing::ScreenApp client;
    client.session().status = "Connection failed: refused";
    // Neither Enter nor a letter may trigger a button here; the state and exit checks below cover
    // both keys.
    client.enter();
    client.type("j");
    client.frame();
    EXPECT_EQ(client.state(), AppState::Intro);
    // No exit is pending yet, so the one found later can only come from the Quit Game press.
    EXPECT_FALSE(client.app.should_exit());
    EXPECT_TRUE(client.shows("Connection failed: refused")) << "a status left by another screen stays";

    client.press_at(client.centre(client.node_with_text("Quit Game")));
    const auto exit = client.app.should_exit();  // the frame loop asks right after the frame
    // An empty value means that the app keeps running, so it is checked before its result is read.
    ASSERT_TRUE(exit.has_value());
    EXPECT_TRUE(exit->is_success());
}

}  // namespace
}  // namespace client
