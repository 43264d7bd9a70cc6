/*
 * Checks the frame limit steps as plain functions, then drives the settings screen and confirms
 * each press twice, in the options loaded from storage and in the caption on screen. A last test
 * sets different return states and checks where Back leads.
 */
#include "ui/screens/settings.h"

#include <gtest/gtest.h>

#include "common/screen_app.h"

namespace client {
namespace {

TEST(FrameLimit, steps_of_ten_between_thirty_and_three_hundred_sixty) {
    struct Case {
        uint32_t from, down, up;
    };
    // Each step is bounded on the side it moves towards: from 5, down gives 30 but up gives 15,
    // and from 1000, down gives 990 but up gives 360. The extremes guard against wrapping:
    // UINT32_MAX + 10 would wrap to 9, and 0 - 10 to a huge limit.
    for (const Case& c : {Case{240, 230, 250}, Case{30, 30, 40}, Case{360, 350, 360}, Case{5, 30, 15},
                          Case{1000, 990, 360}, Case{0, 30, 10}, Case{UINT32_MAX, UINT32_MAX - 10, 360}}) {
        EXPECT_EQ(frame_limit_down(c.from), c.down) << c.from;
        EXPECT_EQ(frame_limit_up(c.from), c.up) << c.from;
    }
}

TEST(SettingsScreen, shows_the_options_and_saves_every_change_at_once) {
    Options options;
    options.vsync = true;
    testing::ScreenApp client(options);
    client.world().resource_mut<Options>().frame_limit = 240;  // the fixture starts with no limit
    client.go(AppState::Settings);
    // The "node" entry is the frame limit row. The outline does not list what is inside it, so its
    // caption and buttons are checked separately below.
    EXPECT_EQ(client.outline(),
              (std::vector<std::string>{"title: Settings", "button: Fullscreen: Off", "button: VSync: On",
                                        "node", "button: Back", "text: "}));
    EXPECT_TRUE(client.shows("Frame Limit: 240"));
    const engine::Entity minus = client.node_with_text("-");
    EXPECT_EQ(client.get<engine::ui::Node>(minus).width, engine::ui::px(48));
    EXPECT_EQ(client.get<MenuAction>(minus), MenuAction::FrameLimitDown);

    client.click("VSync: On");
    EXPECT_FALSE(Options::load().vsync);
    EXPECT_TRUE(client.shows("VSync: Off"));
    client.click("-");
    EXPECT_EQ(Options::load().frame_limit, 230u);
    EXPECT_TRUE(client.shows("Frame Limit: 230"));
    // Two presses from 230 give 240 and then 250, so the second has to start from the value the
    // first one left.
    client.click("+");
    client.click("+");
    EXPECT_EQ(Options::load().frame_limit, 250u);
    client.click("Fullscreen: Off");
    // This click finds the button by its new caption, so it also depends on the first press having
    // refreshed the text.
    client.click("Fullscreen: On");
    EXPECT_FALSE(Options::load().fullscreen) << "toggled twice, as it was";
    EXPECT_TRUE(client.shows("Fullscreen: Off"));
    client.enter();
    EXPECT_EQ(client.state(), AppState::Settings) << "Enter does nothing here";
}

TEST(SettingsScreen, back_returns_to_where_the_screen_was_opened) {
    for (AppState from : {AppState::Intro, AppState::Game}) {
        testing::ScreenApp client;
        // Back reads its target from SettingsReturn, so the test sets it by hand in place of the
        // screen that would have opened the settings.
        client.world().resource_mut<SettingsReturn>().state = from;
        client.go(AppState::Settings);
        client.click("Back");
        client.frame();
        EXPECT_EQ(client.state(), from);
    }
}

}  // namespace
}  // namespace client
