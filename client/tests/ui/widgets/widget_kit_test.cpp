/*
 * Drives the menu widgets through a whole client, fed with pointer input frame by frame, and reads
 * the resulting components back. The colour cases look at one button's background after each
 * pointer step. The other two add a probe system and a resource of their own: one collects the
 * menu actions pressed, the other counts the frames in which the notice text was written. A
 * resource has to be in place before the frame that first runs its probe.
 */
#include "ui/widgets/widget_kit.h"

#include <gtest/gtest.h>

#include "common/screen_app.h"
#include "ui/screens/login.h"
#include "ui/widgets/notice.h"
#include "ui/widgets/theme.h"

namespace client {
namespace {

using engine::ui::BackgroundColor;

// Never cleared, so an action reported on two frames shows up as two entries.
struct Pressed {
    std::vector<MenuAction> actions;
};
void record_actions(MenuActionQuery buttons, engine::ResMut<Pressed> pressed) {
    for (MenuAction a : actions(buttons)) pressed->actions.push_back(a);
}

// Counts frames, not texts: several changes within one frame add 1.
struct NoticeWrites {
    int frames_written = 0;
};
// Runs in the Last schedule so that it sees what the earlier schedules of the same frame wrote.
void count_notice_writes(
    engine::Query<engine::Entity, engine::Changed<engine::ui::Text>, engine::With<NoticeText>> changed,
    engine::ResMut<NoticeWrites> writes) {
    if (!changed.is_empty()) ++writes->frames_written;
}

TEST(WidgetKit, menu_button_colours_follow_the_pointer_only_when_it_changes) {
    testing::ScreenApp client;
    // Quit asks the frame loop to end, which a test app does not run, so the button stays.
    const engine::Entity button = client.node_with_text("Quit Game");
    const auto colour = [&] { return client.get<BackgroundColor>(button).color; };
    const auto& node = client.get<engine::ui::Node>(button);
    EXPECT_EQ(node.width, engine::ui::px(240));
    EXPECT_EQ(node.height, engine::ui::px(64));
    EXPECT_EQ(client.get<engine::ui::BorderRadius>(button).radii, engine::ui::CornerRadii::all(6));
    EXPECT_EQ(colour(), theme::BUTTON);

    const glm::vec2 on = client.centre(button);
    client.move_to(on);
    EXPECT_EQ(colour(), theme::BUTTON_HOVER);
    // A colour a screen sets stays until the pointer state next changes.
    client.world().get_mut<BackgroundColor>(button)->color = theme::NOTICE;
    // One unit to the right is still inside the 240 wide button, so the pointer state stays
    // hovered and nothing repaints the colour.
    client.move_to(on + glm::vec2(1, 0));
    EXPECT_EQ(colour(), theme::NOTICE);
    client.frame([](engine::InputFrame& in) { in.mouse_buttons.press(engine::MouseButton::Left); });
    EXPECT_EQ(colour(), theme::ACCENT);
    // The pointer has not moved, so letting go falls back to hovered and not to the resting
    // colour.
    client.release();
    EXPECT_EQ(colour(), theme::BUTTON_HOVER);
}

TEST(WidgetKit, leaving_a_button_restores_its_colour) {
    testing::ScreenApp client;
    const engine::Entity button = client.node_with_text("Info");
    client.move_to(client.centre(button));
    // A point near the window's corner, clear of the button.
    client.move_to({2.0f, 2.0f});
    EXPECT_EQ(client.get<BackgroundColor>(button).color, theme::BUTTON);
}

TEST(WidgetKit, remember_toggle_stays_transparent_until_the_pointer_reaches_it) {
    testing::ScreenApp client;
    client.go(AppState::Login);
    const engine::Entity toggle = client.node_with_text("Remember Name");
    // Idle frames give a system that paints without a state change the chance to show itself.
    client.frames(3);
    EXPECT_EQ(client.get<BackgroundColor>(toggle).color, theme::TRANSPARENT);
    client.move_to(client.centre(toggle));
    EXPECT_EQ(client.get<BackgroundColor>(toggle).color, theme::BUTTON_HOVER);
    client.move_to({2.0f, 2.0f});
    // Leaving paints the resting button colour; the transparent start is not remembered.
    EXPECT_EQ(client.get<BackgroundColor>(toggle).color, theme::BUTTON);
}

TEST(MenuActions, a_held_press_yields_its_action_once_and_a_release_nothing) {
    testing::ScreenApp client;
    client.app.init_resource<Pressed>();
    client.app.add_systems(engine::Schedule::Update, engine::system<record_actions>());
    client.frames(2);
    EXPECT_TRUE(client.world().resource<Pressed>().actions.empty()) << "no press, no action";

    client.press_at(client.centre(client.node_with_text("Quit Game")));
    // Held for three frames: an action raised per frame instead of per press would be recorded
    // three times.
    client.frames(3);
    client.release();
    client.frames(2);
    EXPECT_EQ(client.world().resource<Pressed>().actions, std::vector<MenuAction>{MenuAction::Quit});
}

TEST(Notice, mirrors_the_status_and_writes_only_when_it_differs) {
    testing::ScreenApp client;
    client.app.init_resource<NoticeWrites>();
    client.app.add_systems(engine::Schedule::Last, engine::system<count_notice_writes>());
    const engine::Entity notice = client.single<NoticeText>();
    const auto& text = client.get<engine::ui::Text>(notice);
    EXPECT_EQ(text.text, "") << "an empty status shows an empty line";
    EXPECT_EQ(text.font_size, 16.0f);
    EXPECT_EQ(text.color, theme::NOTICE);
    EXPECT_EQ(client.outline().back(), "text: ") << "the notice line comes last";

    client.frames(2);
    // The writes made while the screen was built are not of interest, so counting starts from zero
    // here.
    client.world().resource_mut<NoticeWrites>().frames_written = 0;
    client.session().status = "Connection failed: nope";
    client.frames(4);
    EXPECT_EQ(client.text_of(notice), "Connection failed: nope");
    // Four frames ran with the new status, yet only the one where the text differed wrote it.
    EXPECT_EQ(client.world().resource<NoticeWrites>().frames_written, 1);
}

}  // namespace
}  // namespace client
