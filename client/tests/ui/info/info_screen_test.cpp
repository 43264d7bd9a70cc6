/*
 * Drives the game-info screen through a running client and checks both what it draws and what it
 * stores. The fixture enters AppState::Info before each test; the tests then click captions, type,
 * or write to the InfoState and ModelBrowser resources, and let frames run. Results are read back
 * from the entity tree, where the InfoContent entity holds the list column first and the detail
 * panel second. The helpers look entities up anew on each call, so they still work after a
 * rebuild. Tests that change the model list directly also clear InfoState::built so that the
 * content is built from the new data.
 */
#include "ui/info/info_screen.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/screen_app.h"
#include "engine/scene/scene_spawner.h"
#include "ui/info/info_stage.h"
#include "ui/info/info_tables.h"
#include "ui/widgets/theme.h"

namespace client {
namespace {

using engine::Entity;

// The game-info screen without a window; its model list is whatever the asset pack beside the test holds
// unless a test sets one.
struct InfoScreen : ::testing::Test {
    testing::ScreenApp client;

    void SetUp() override { client.go(AppState::Info); }

    InfoState& state() { return client.world().resource_mut<InfoState>(); }
    ModelBrowser& browser() { return client.world().resource_mut<ModelBrowser>(); }
    Entity content() { return client.single<InfoContent>(); }
    // Index 0 is the list column and index 1 the detail panel; the other helpers depend on this
    // order. Comparing two results also shows whether the content was rebuilt in between.
    std::vector<Entity> parts() { return client.children(content()); }
    // The captions of the list column's buttons.
    std::vector<std::string> list() {
        std::vector<std::string> out;
        for (Entity e : client.children(parts().at(0))) out.push_back(client.caption(e));
        return out;
    }
    // The detail rows as "label=value" (a heading as its label alone), after the view and the title.
    std::vector<std::string> details() {
        std::vector<std::string> out;
        const std::vector<Entity> panel = client.children(parts().at(1));
        // Child 0 is the view and child 1 the title, so the rows start at 2. A row without
        // children carries its text itself, as headings and closing notes do. A row with an empty
        // label comes out starting with "=", as in "=Copper Coin x1-2  40%".
        for (size_t i = 2; i < panel.size(); ++i) {
            const std::vector<Entity> halves = client.children(panel[i]);
            out.push_back(halves.empty() ? client.text_of(panel[i])
                                         : client.text_of(halves[0]) + "=" + client.text_of(halves[1]));
        }
        return out;
    }
    std::string title() { return client.text_of(client.children(parts().at(1)).at(1)); }
    engine::ui::Color colour(Entity e) { return client.get<engine::ui::BackgroundColor>(e).color; }
    Entity tab_button(std::string_view caption) { return client.node_with_text(caption); }
    // Lists the given models and rebuilds the content as a rescan would.
    void set_models(std::vector<ModelEntry> entries) {
        // Setting the list alone is not enough: dir_missing must be false or the missing-folder
        // message would take the list's place, and clearing built asks for new content. The two
        // frames give the screen time to build it before a test reads it.
        browser().entries = std::move(entries);
        browser().dir_missing = false;
        state().built.reset();
        client.frames(2);
    }
};

TEST_F(InfoScreen, opens_on_the_mobs_with_the_skeleton_selected_and_its_details) {
    EXPECT_EQ(client.outline(), (std::vector<std::string>{"title: Game Info", "node", "node", "node", "button: Back"}));
    ASSERT_TRUE(state().selected);
    // Nothing has been clicked yet, so this pick comes from opening the screen.
    EXPECT_EQ(*state().selected, (InfoPick{InfoPick::Mob{game::MobKind::Skeleton}}));
    EXPECT_EQ(list().size(), 12u);
    EXPECT_EQ(title(), "Skeleton");
    // The average is the drop chance times the middle of the amount range: 0.40 * (1 + 2) / 2 =
    // 0.60.
    EXPECT_EQ(details(), (std::vector<std::string>{"Health=35", "Experience=20", "Damage=1 + 1d4", "Loot",
                                                   "=Copper Coin x1-2  40%", "Avg gold / kill=0.60"}));
    EXPECT_EQ(colour(tab_button("Mobs")), theme::ACCENT);
    EXPECT_EQ(colour(tab_button("Classes")), theme::BUTTON);
    // Only the selected entry's button is teal.
    size_t teal = 0;
    // Each comparison adds 0 or 1, so the sum is the number of highlighted buttons. Together with
    // the check of button 0 below, it shows that the highlight is on the first entry and nowhere
    // else.
    for (Entity e : client.children(parts().at(0))) teal += colour(e) == theme::ACCENT;
    EXPECT_EQ(teal, 1u);
    EXPECT_EQ(colour(client.children(parts().at(0)).at(0)), theme::ACCENT);
}

TEST_F(InfoScreen, tabs_select_their_first_entry_and_an_entry_press_selects_it) {
    client.click(tab_button("Classes"));
    EXPECT_EQ(list(), (std::vector<std::string>{"Warrior", "Rogue", "Priest"}));
    EXPECT_EQ(title(), "Warrior");
    // The Warrior has no closing note, so its last line is the Unlock row. The Rogue has one, and
    // there the note comes last.
    EXPECT_EQ(details().back(), "Unlock=Always available");

    client.click(client.children(parts().at(0)).at(1));
    EXPECT_EQ(title(), "Rogue");
    EXPECT_EQ(details().back(), "Plays like the Warrior for now.");

    // The tab already shown changes nothing and builds nothing again.
    const std::vector<Entity> before = parts();
    client.click(tab_button("Classes"));
    // Equal entities mean that the old content is still standing, since a rebuild would have put
    // new ones in its place. The title stays on Rogue as well: pressing the open tab does not jump
    // back to its first entry.
    EXPECT_EQ(parts(), before);
    EXPECT_EQ(title(), "Rogue");

    client.click(tab_button("Buildings"));
    EXPECT_EQ(title(), "House");
    // Row 0 is the footprint, so the cost is at index 1.
    EXPECT_EQ(details().at(1), "Cost (deed)=100 Log + 40 Stone");
    EXPECT_EQ(details().back(), "Demolish refunds 40% (owner only).");
    EXPECT_EQ(colour(tab_button("Buildings")), theme::ACCENT);
    EXPECT_EQ(colour(tab_button("Mobs")), theme::BUTTON);
}

TEST_F(InfoScreen, the_figure_turns_on_its_own_and_by_the_turn_buttons) {
    const float start = state().yaw;
    client.frames(60);
    // Sixty frames make one second of game time, giving 0.5 radians. The tolerance of 0.02 leaves
    // room for about two frames, each worth 0.5 / 60 = 0.0083.
    EXPECT_NEAR(state().yaw - start, 0.5f, 0.02f) << "half a radian a second";
    browser().spin = false;
    const float before = state().yaw;
    client.click(client.node_with_text("<"));
    // The press adds an eighth of a turn, pi / 4 = 0.7853982, and the two frames the click takes
    // add 2 / 60 * 0.5 = 0.0167 of ordinary turning. The sum is about 0.8021.
    EXPECT_NEAR(state().yaw - before, 0.7853982f + 2.0f / 60.0f * 0.5f, 1e-4f)
        << "the other tabs turn whatever the model view's spin";
}

TEST_F(InfoScreen, the_filter_row_shows_on_the_models_tab_only) {
    // The same row entity is read on all three tabs: switching tabs changes its display value and
    // leaves the entity alive.
    const Entity row = client.single<ModelFilterRow>();
    EXPECT_EQ(client.get<engine::ui::Node>(row).display, engine::ui::Display::None);
    client.click(tab_button("Models"));
    EXPECT_EQ(client.get<engine::ui::Node>(row).display, engine::ui::Display::Flex);
    client.click(tab_button("Mobs"));
    EXPECT_EQ(client.get<engine::ui::Node>(row).display, engine::ui::Display::None);
}

TEST_F(InfoScreen, an_empty_model_list_leaves_nothing_selected_with_its_message) {
    client.click(tab_button("Models"));
    set_models({});
    EXPECT_FALSE(state().selected);
    EXPECT_TRUE(client.shows("(no .glb files)"));
    EXPECT_TRUE(client.shows("(none)"));
    EXPECT_TRUE(client.shows("Pick a model on the left."));

    // The flag is set by hand because set_models clears it. The list is still empty here, so this
    // also shows that the missing-folder message wins over the one for an empty list.
    browser().dir_missing = true;
    state().built.reset();
    client.frames(2);
    EXPECT_TRUE(client.shows("models dir not found\n(looked in assets/models,\nclient/assets/models,\nexe-dir variants)"));
    EXPECT_FALSE(client.shows("Pick a model on the left."));
}

TEST_F(InfoScreen, models_are_listed_filtered_and_detailed) {
    client.click(tab_button("Models"));
    // Sizes are in bytes and shown in units of 1024: 2048 gives "2.0 KB" and 10 gives "0.0 KB".
    // The last entry is named just "suggested", with no folder part, and must get no star.
    set_models({{"Trees/Pine.glb", 2048}, {"rock.glb", 100}, {"suggested/tree.glb", 10}, {"suggested", 1}});
    ASSERT_TRUE(state().selected);
    EXPECT_EQ(*state().selected, (InfoPick{InfoPick::Model{0}}));
    EXPECT_EQ(list(), (std::vector<std::string>{"Trees/Pine.glb", "rock.glb", "\u2605 suggested/tree.glb", "suggested"}));
    EXPECT_TRUE(client.shows("models/Trees/Pine.glb \u2014 2.0 KB"));
    EXPECT_TRUE(client.shows("T=(+0.00,+0.00,+0.00)\nR=(+0.00,+0.00,+0.00)\nS=1.00"));
    EXPECT_TRUE(client.shows("Pause spin"));

    // A suggested entry is gold in the list and in its title.
    const Entity star = client.node_with_text("\u2605 suggested/tree.glb");
    // A list button keeps its caption in a child, so the colour is read from child 0. The title
    // carries the path without the star and has its Text on the node that is found, so it is read
    // directly below.
    EXPECT_EQ(client.get<engine::ui::Text>(client.children(star).at(0)).color,
              (engine::ui::Color{0.95f, 0.80f, 0.25f, 1.0f}));
    client.click(star);
    EXPECT_EQ(client.get<engine::ui::Text>(client.node_with_text("suggested/tree.glb")).color,
              (engine::ui::Color{0.95f, 0.80f, 0.25f, 1.0f}));
    EXPECT_TRUE(client.shows("models/suggested/tree.glb \u2014 0.0 KB"));

    // The filter keeps an entry's index in the whole list; a selected entry filtered out keeps its details.
    client.click(client.single<ModelFilter>());
    // Matching ignores case and looks anywhere in the path, so "tree" finds both "Trees/Pine.glb"
    // and "suggested/tree.glb".
    client.type("tree");
    EXPECT_EQ(list(), (std::vector<std::string>{"Trees/Pine.glb", "\u2605 suggested/tree.glb"}));
    client.click(client.node_with_text("Trees/Pine.glb"));
    // The selection was index 2 after the star was clicked, so this shows that the press on the
    // filtered list took effect.
    EXPECT_EQ(*state().selected, (InfoPick{InfoPick::Model{0}}));
    client.click(client.single<ModelFilter>());
    // None of the four paths contains an "x", so the list falls back to its message while the
    // selection from before stays in the detail panel.
    client.type("x");
    EXPECT_EQ(list(), std::vector<std::string>{"(no matches)"});
    EXPECT_TRUE(client.shows("models/Trees/Pine.glb \u2014 2.0 KB"));
}

TEST_F(InfoScreen, a_filter_differing_only_in_case_builds_nothing_again) {
    client.click(tab_button("Models"));
    set_models({{"Tree.glb", 1}, {"rock.glb", 1}});
    client.click(client.single<ModelFilter>());
    client.type("tree");
    const std::vector<Entity> built = parts();
    // Writing the field's value directly changes nothing but the case of the letters. Typing would
    // pass through other filter texts on the way, and those could rebuild the content for a real
    // reason.
    client.world().get_mut<TextField>(client.single<ModelFilter>())->value = "TrEE";
    client.frames(2);
    EXPECT_EQ(parts(), built);
    EXPECT_EQ(list(), std::vector<std::string>{"Tree.glb"});
}

TEST_F(InfoScreen, leaving_and_coming_back_keeps_tab_entry_and_turn_and_resets_the_model_view) {
    client.click(tab_button("Classes"));
    client.click(client.children(parts().at(0)).at(2));
    // These three are moved off their defaults of 1.0, 3.6 and true, so that the checks after Back
    // can tell a reset from values that never changed.
    browser().s = 3.0f;
    browser().view_dist = 9.0f;
    browser().spin = false;
    const float yaw = state().yaw;
    client.click("Back");
    EXPECT_EQ(client.state(), AppState::Intro);
    EXPECT_EQ(browser().s, 1.0f);
    EXPECT_EQ(browser().view_dist, 3.6f);
    EXPECT_TRUE(browser().spin);
    client.click("Info");
    EXPECT_EQ(client.state(), AppState::Info);
    EXPECT_EQ(title(), "Priest");
    // The figure goes on turning while frames run, so the angle may have grown. A reset to the
    // start would make it smaller and fail here.
    EXPECT_GE(state().yaw, yaw);
}

TEST_F(InfoScreen, the_stage_shows_the_selection_framed_by_its_kind) {
    const InfoStage& stage = client.world().resource<InfoStage>();
    ASSERT_TRUE(stage.image && stage.camera && stage.model);
    const auto eye = [&] { return client.get<engine::Transform>(*stage.camera).translation; };
    // A mob is seen from 3.4 units in front of the stage point at x = 600, z = 600, and a building
    // from 12 units away and higher up, as checked further down.
    EXPECT_NEAR(glm::distance(eye(), glm::vec3(600.0f, 1.8f, 603.4f)), 0.0f, 1e-4f);
    // The view shows the stage's image once the stage stands.
    const Entity view = client.children(client.children(parts().at(1)).at(0)).at(1);
    EXPECT_EQ(client.get<engine::ui::UiImage>(view).image, *stage.image);
    // The entity is copied out of the stage because the next click puts another one in
    // stage.model. The old handle is needed to show that the first figure is gone.
    const Entity mob = *stage.model;

    client.click(tab_button("Buildings"));
    EXPECT_FALSE(client.world().is_alive(mob)) << "the figure is replaced";
    EXPECT_NEAR(glm::distance(eye(), glm::vec3(600.0f, 6.0f, 612.0f)), 0.0f, 1e-4f);

    // A model stands at its transform, seen from the orbit; a file that never loads leaves the stage empty.
    client.click(tab_button("Models"));
    set_models({{"missing.glb", 1}});
    // With the spin off the view angle stands still, so the camera's place and the orbit computed
    // afterwards come from the same values.
    browser().spin = false;
    browser().t = {0.5f, 0.0f, 0.0f};
    client.frames(3);
    ASSERT_TRUE(stage.model);
    // The browser's translation is added to the stage point: 600 + 0.5 = 600.5.
    EXPECT_NEAR(client.get<engine::Transform>(*stage.model).translation.x, 600.5f, 1e-4f);
    EXPECT_NEAR(glm::distance(eye(), model_orbit_camera(browser()).translation), 0.0f, 1e-4f);
    EXPECT_EQ(client.world().get<engine::SceneInstance>(*stage.model), nullptr);

    client.click("Back");
    EXPECT_FALSE(client.world().resource<InfoStage>().image);
    // The extra parentheses keep the macro from splitting the template arguments at their comma. A
    // count of zero means that leaving the screen removed the stage's entities along with its
    // image.
    EXPECT_EQ((client.world().query<Entity, engine::With<InfoStageEntity>>().count()), 0u);
}

}  // namespace
}  // namespace client
