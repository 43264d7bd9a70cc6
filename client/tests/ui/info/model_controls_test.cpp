/*
 * Checks the controls of the Models tab, first as plain functions on a ModelBrowser and then as
 * buttons on the running screen. The browser holds two separate sets of values: the model's own
 * transform (t, r, s) and the view on it (view_yaw, view_pan, view_dist). Nudges change the first
 * set, drags and the wheel the second, and each has its own reset. ModelTab opens the tab with a
 * list of two entries, so the button tests start from a known selection.
 */
#include <string>

#include <gtest/gtest.h>

#include "common/screen_app.h"
#include "ui/info/info_screen.h"
#include "ui/info/info_stage.h"
#include "ui/info/model_buttons.h"
#include "ui/info/model_view.h"

namespace client {
namespace {

using engine::Entity;

TEST(ModelControls, the_scale_never_drops_below_its_floor) {
    ModelBrowser browser;
    browser.s = 0.07f;
    // Axis 6 is the scale. 0.07 - 0.05 would be 0.02, so the result is raised to the floor of
    // 0.05. The next step down stays there, and a step up counts from the floor: 0.05 + 0.05 =
    // 0.1.
    nudge_model(browser, 6, -0.05f);
    EXPECT_EQ(browser.s, 0.05f);
    nudge_model(browser, 6, -0.05f);
    EXPECT_EQ(browser.s, 0.05f);
    nudge_model(browser, 6, 0.05f);
    EXPECT_FLOAT_EQ(browser.s, 0.1f);
    nudge_model(browser, 0, -0.01f);
    EXPECT_FLOAT_EQ(browser.t.x, -0.01f) << "other values have no floor";
    nudge_model(browser, 9, 0.05f);
    EXPECT_FLOAT_EQ(browser.r.y, 0.05f) << "an axis beyond the seven addresses the rotation about y";
}

TEST(ModelControls, copies_print_three_decimals_and_the_path_or_a_question_mark) {
    ModelBrowser browser;
    // Form 1 gives translation and scale and leaves the rotation out. Form 0 gives all seven
    // numbers as a braced initializer with float suffixes. The path is put after "models/" as it
    // is passed in, including the question mark.
    EXPECT_EQ(model_copy_text(1, browser, "trees/pine.glb"),
              "t: [0.000, 0.000, 0.000], s: 1.000, // models/trees/pine.glb");
    EXPECT_EQ(model_copy_text(0, browser, "?"),
              "{{0.000f, 0.000f, 0.000f}, {0.000f, 0.000f, 0.000f}, 1.000f} // models/?");
    browser.t = {0.01f, -0.25f, 1.0f};
    browser.r = {1.4f, -1.55f, 0.0f};
    browser.s = 0.9f;
    EXPECT_EQ(model_copy_text(0, browser, "a.glb"),
              "{{0.010f, -0.250f, 1.000f}, {1.400f, -1.550f, 0.000f}, 0.900f} // models/a.glb");
}

TEST(ModelControls, the_wheel_zooms_within_its_limits_and_scrolls_the_list_within_its_content) {
    // One notch moves the view by 0.3, and the distance stays between 0.6 and 30: from 0.7 a notch
    // would reach 0.4 and stops at 0.6.
    EXPECT_FLOAT_EQ(zoomed_distance(3.6f, 1.0f), 3.3f) << "up moves closer";
    EXPECT_FLOAT_EQ(zoomed_distance(0.7f, 1.0f), 0.6f);
    EXPECT_FLOAT_EQ(zoomed_distance(0.6f, 1.0f), 0.6f);
    EXPECT_FLOAT_EQ(zoomed_distance(29.9f, -1.0f), 30.0f);
    EXPECT_FLOAT_EQ(zoomed_distance(30.0f, -1.0f), 30.0f);
    // One notch scrolls by 36. The furthest offset is the content height less the visible height,
    // 1000 - 560 = 440, so 430 + 36 = 466 stops at 440. With a content of 100 the difference is
    // negative and the offset stays 0.
    EXPECT_FLOAT_EQ(scrolled_offset(0.0f, -1.0f, 1000.0f, 560.0f), 36.0f) << "down goes further down";
    EXPECT_FLOAT_EQ(scrolled_offset(20.0f, 1.0f, 1000.0f, 560.0f), 0.0f);
    EXPECT_FLOAT_EQ(scrolled_offset(430.0f, -1.0f, 1000.0f, 560.0f), 440.0f);
    EXPECT_FLOAT_EQ(scrolled_offset(0.0f, -1.0f, 100.0f, 560.0f), 0.0f) << "a short list does not scroll";
}

TEST(ModelControls, a_left_drag_orbits_from_a_press_on_the_view_until_the_button_is_released) {
    ModelBrowser browser;
    ModelPointer p;
    p.left_held = true;
    p.cursor = glm::vec2(100, 100);
    drag_model_view(browser, p);
    EXPECT_FALSE(browser.left_drag) << "a drag starting outside the view does nothing";

    p.view_pressed = true;
    // This call starts the drag and takes the cursor as its reference point. Movement counts from
    // the next call on, so the press itself does not make the view jump.
    drag_model_view(browser, p);
    p.view_pressed = false;  // moved off the view, still held
    p.cursor = glm::vec2(110, 80);
    drag_model_view(browser, p);
    // The cursor moved 10 to the right and 20 up. The angle changes by 0.02 per pixel, 10 * 0.02 =
    // 0.2, and the height by 0.005 per pixel, 20 * 0.005 = 0.1.
    EXPECT_FLOAT_EQ(browser.view_yaw, 0.2f);
    EXPECT_FLOAT_EQ(browser.view_pan.y, 0.1f);

    p.cursor.reset();  // out of the window: the drag ends
    drag_model_view(browser, p);
    EXPECT_FALSE(browser.left_drag);
    p.cursor = glm::vec2(300, 300);
    drag_model_view(browser, p);
    EXPECT_FALSE(browser.left_drag) << "coming back resumes only while the view is pressed";

    p.view_pressed = true;
    drag_model_view(browser, p);
    p.cursor = glm::vec2(300, -5000);
    drag_model_view(browser, p);
    // 5300 pixels up would add 26.5, far beyond the limit of 8.
    EXPECT_FLOAT_EQ(browser.view_pan.y, 8.0f) << "raised at most to its limit";
    p.left_held = false;
    drag_model_view(browser, p);
    EXPECT_FALSE(browser.left_drag);
}

TEST(ModelControls, a_right_drag_over_the_view_pans_within_its_limits) {
    ModelBrowser browser;
    ModelPointer p;
    p.right_held = true;
    p.over_view = true;
    p.cursor = glm::vec2(0, 0);
    drag_model_view(browser, p);
    // Being over the view matters for starting a right drag only; once begun, it goes on with the
    // cursor elsewhere.
    p.over_view = false;
    p.cursor = glm::vec2(-100, 20);
    drag_model_view(browser, p);
    // Both axes move by 0.005 per pixel: 100 to the left gives 0.5 and 20 down gives 0.1. Moving
    // down raises the value here, the opposite of a left drag, where moving up does.
    EXPECT_FLOAT_EQ(browser.view_pan.x, 0.5f);
    EXPECT_FLOAT_EQ(browser.view_pan.y, 0.1f);
    p.cursor = glm::vec2(-10000, -10000);
    drag_model_view(browser, p);
    EXPECT_FLOAT_EQ(browser.view_pan.x, 8.0f);
    // The height has uneven limits: it may rise to 8, as the left drag shows, but fall to -4 only.
    EXPECT_FLOAT_EQ(browser.view_pan.y, -4.0f);
}

TEST(ModelControls, the_orbit_camera_looks_at_the_stage_from_the_view_distance) {
    ModelBrowser browser;
    const engine::Transform eye = model_orbit_camera(browser);
    EXPECT_NEAR(eye.translation.x, 600.0f, 1e-4f);
    EXPECT_NEAR(eye.translation.y, 1.8f, 1e-4f);
    // The view distance of 3.6 is measured along the ground from the stage point. The eye is also
    // 0.9 above the point it looks at, so the straight line between them is slightly longer.
    EXPECT_NEAR(eye.translation.z, 603.6f, 1e-4f);
    const glm::vec3 towards = glm::normalize(glm::vec3(600.0f, 0.9f, 600.0f) - eye.translation);
    // Both vectors have length one, so a product of 1 means that they point the same way.
    EXPECT_NEAR(glm::dot(eye.forward(), towards), 1.0f, 1e-5f);
}

// The buttons on the Models tab of the screen.
struct ModelTab : ::testing::Test {
    testing::ScreenApp client;
    void SetUp() override {
        client.go(AppState::Info);
        client.click(client.node_with_text("Models"));
        ModelBrowser& browser = client.world().resource_mut<ModelBrowser>();
        // The entries are replaced after the tab is open, and built is then cleared so that the
        // list column is made again from these two. The files need not exist, since these tests
        // look at the controls and not at the figure.
        browser.entries = {{"a.glb", 1}, {"b.glb", 1}};
        browser.dir_missing = false;
        client.world().resource_mut<InfoState>().built.reset();
        client.frames(2);
    }
    ModelBrowser& browser() { return client.world().resource_mut<ModelBrowser>(); }
    InfoState& state() { return client.world().resource_mut<InfoState>(); }
    // The n-th button (0 "-", 1 "+") of a transform row.
    Entity nudge(uint8_t axis, int n) {
        int seen = 0;
        for (auto [e, button] : client.world().query<Entity, const ModelNudge&>())
            if (button.axis == axis && (button.step > 0) == (n == 1) && seen++ == 0) return e;
        ADD_FAILURE();
        return {};
    }
};

TEST_F(ModelTab, nudges_resets_and_spin_show_in_the_labels) {
    client.click("Pause spin");
    EXPECT_FALSE(browser().spin);
    EXPECT_TRUE(client.shows("Resume spin"));
    const float yaw = browser().view_yaw;
    client.frames(10);
    EXPECT_EQ(browser().view_yaw, yaw) << "no spin while paused";

    client.click(nudge(0, 1));
    // One step is 0.01 for a translation and 0.05 for the scale, so the scale goes from 1 to 0.95.
    // The row label shows it with a sign, "+0.95", while the summary writes "S=0.95" without one.
    client.click(nudge(6, 0));
    EXPECT_FLOAT_EQ(browser().t.x, 0.01f);
    EXPECT_FLOAT_EQ(browser().s, 0.95f);
    EXPECT_TRUE(client.shows("+0.01"));
    EXPECT_TRUE(client.shows("+0.95"));
    EXPECT_TRUE(client.shows("T=(+0.01,+0.00,+0.00)\nR=(+0.00,+0.00,+0.00)\nS=0.95"));

    browser().view_dist = 9.0f;
    // "Reset" puts back the model's transform and leaves the view alone, and "Reset view" does the
    // reverse. The distance was moved to 9 first so that the two can be told apart.
    client.click("Reset");
    EXPECT_EQ(browser().t, glm::vec3(0.0f));
    EXPECT_EQ(browser().s, 1.0f);
    EXPECT_EQ(browser().view_dist, 9.0f) << "the view stays";
    client.click("Reset view");
    EXPECT_EQ(browser().view_dist, 3.6f);
    EXPECT_EQ(browser().view_yaw, 0.0f);
    // The caption changed when the spin was paused, so the same button must now be found by its
    // new text.
    client.click("Resume spin");
    EXPECT_TRUE(browser().spin);
}

TEST_F(ModelTab, the_turn_buttons_turn_the_model_view) {
    browser().spin = false;
    const float before = browser().view_yaw;
    client.click(client.node_with_text(">"));
    // With the spin off no turning is added during the click, so the difference is the bare step
    // of an eighth of a turn, negative for this direction.
    EXPECT_NEAR(browser().view_yaw - before, -0.7853982f, 1e-6f);
}

TEST_F(ModelTab, rescan_clears_the_selection_and_selects_the_first_model_again) {
    client.click(client.node_with_text("b.glb"));
    EXPECT_EQ(*state().selected, (InfoPick{InfoPick::Model{1}}));
    browser().t.x = 0.5f;
    // Index 1 was selected before the press and index 0 is selected after it, so the old selection
    // was not carried over to the new list.
    client.click("Rescan");
    // The real pack beside the test is listed now; the transform stays.
    EXPECT_FALSE(browser().entries.empty());
    EXPECT_EQ(*state().selected, (InfoPick{InfoPick::Model{0}}));
    EXPECT_EQ(browser().t.x, 0.5f);
    EXPECT_TRUE(client.shows(browser().entries[0].path));
}

TEST_F(ModelTab, a_model_index_beyond_the_list_is_dropped_for_the_first_one) {
    // The list has two entries, so index 99 points at nothing. The screen corrects the stored
    // selection by itself within two frames, without a click.
    state().selected = InfoPick{InfoPick::Model{99}};
    client.frames(2);
    EXPECT_EQ(*state().selected, (InfoPick{InfoPick::Model{0}}));
}

}  // namespace
}  // namespace client
