/*
 * Checks the gather progress bar at two levels. The first test calls gather_view directly with
 * made-up time points, so fraction and label can be compared without waiting. The second writes
 * the GatherProgress resource of a running HudApp and looks at the laid-out bar, its fill width
 * and its label. Both pick tiles from the game map through tile_with, since the verb in the label
 * follows from the prop on the gathered tile.
 */
#include "ui/hud/gather_bar.h"

#include <cmath>

#include <gtest/gtest.h>

#include "common/hud_app.h"
#include "map/island_map.h"

namespace client {
namespace {

using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

// A tile with the prop, or without any when none is given.
std::pair<int32_t, int32_t> tile_with(std::optional<game::PropKind> kind) {
    // Scans 120 by 120 tiles row by row and returns the first match, so the same map gives the
    // same tile on each run.
    for (int32_t y = 440; y < 560; ++y) {
        for (int32_t x = 100; x < 220; ++x) {
            if (game::prop_at(x, y) == kind) return {x, y};
        }
    }
    // Lies outside the scanned range, so it cannot be confused with a real hit.
    return {-1, -1};
}

TEST(GatherBar, fraction_and_label_of_the_running_gather) {
    const auto tree = tile_with(game::PropKind::Tree);
    const auto boulder = tile_with(game::PropKind::Boulder);
    const auto bare = tile_with(std::nullopt);
    const Clock::time_point start = Clock::now();
    struct Case {
        std::pair<int32_t, int32_t> tile;
        float duration;
        milliseconds elapsed;
        float fraction;
        const char* label;
    };
    const Case cases[] = {
        {tree, 3.0f, milliseconds(0), 0.0f, "Chopping\u2026 0%"},
        {tree, 3.0f, milliseconds(1500), 0.5f, "Chopping\u2026 50%"},
        {boulder, 1000.0f, milliseconds(423'000), 0.423f, "Mining\u2026 42%"},
        {boulder, 3.0f, milliseconds(3000), 1.0f, "Mining\u2026 100%"},
        {bare, 3.0f, milliseconds(9000), 1.0f, "Gathering\u2026 100%"},  // ended here, not yet on the server
        {bare, 0.0f, milliseconds(0), 1.0f, "Gathering\u2026 100%"},     // no duration: full at once
        {bare, -2.0f, milliseconds(100), 1.0f, "Gathering\u2026 100%"},
        {bare, std::nanf(""), milliseconds(100), 1.0f, "Gathering\u2026 100%"},
    };
    // The view's clock is an argument: 423 s into a gather of 1000 s gives 0.423 and the label
    // 42%.
    for (const Case& c : cases) {
        const GatherProgress gather{start, c.tile.first, c.tile.second, c.duration};
        const std::optional<GatherView> view = gather_view(gather, start + c.elapsed);
        ASSERT_TRUE(view) << c.label;
        EXPECT_NEAR(view->fraction, c.fraction, 1e-6f) << c.label;
        EXPECT_EQ(view->label, c.label);
    }
    // A default GatherProgress has no start time, and without one there is no view at all, rather
    // than a view at 0%.
    EXPECT_FALSE(gather_view(GatherProgress{}, start)) << "not gathering";
}

TEST(GatherBar, shown_while_gathering_and_gone_the_frame_after_the_end) {
    testing::HudApp hud;
    engine::World& w = hud.world();
    const engine::Entity bar = hud.node<GatherBar>();
    const engine::Entity fill = hud.node<GatherBarFill>();
    const engine::Entity label = hud.node<GatherBarLabel>();
    const auto tree = tile_with(game::PropKind::Tree);
    // The running HUD reads the real clock, so the gather is backdated: 1.5 s of 3 s is half. The
    // tolerance of one percent point below equals 30 ms of extra running time.
    w.resource_mut<GatherProgress>() = {Clock::now() - milliseconds(1500), tree.first, tree.second, 3.0f};
    hud.frames(2);
    EXPECT_TRUE(hud.shown(bar));
    EXPECT_TRUE(hud.shown(label));
    EXPECT_EQ(hud.layout(bar).position, glm::vec2((1920 - 280) / 2, 1080 - 46 - 22));
    EXPECT_NEAR(hud.style(fill).width.value, 50.0f, 1.0f);
    EXPECT_EQ(hud.style(fill).width.kind, engine::ui::Val::Kind::Percent);
    // Twelve bytes cover the word (8), the ellipsis in UTF-8 (3) and the space (1); the number
    // after them moves with the clock.
    EXPECT_EQ(hud.text_of(label).substr(0, 12), "Chopping\u2026 ");

    w.resource_mut<GatherProgress>().started.reset();
    hud.frame();
    EXPECT_FALSE(hud.shown(bar));
    EXPECT_EQ(hud.text_of(label).substr(0, 12), "Chopping\u2026 ") << "kept inside the hidden bar";

    // The next gather shows its own label and fraction in its first frame.
    const auto boulder = tile_with(game::PropKind::Boulder);
    // A duration of 100 s keeps the label at 0%, because 10 ms of delay adds just 0.01%.
    w.resource_mut<GatherProgress>() = {Clock::now(), boulder.first, boulder.second, 100.0f};
    hud.frame();
    EXPECT_TRUE(hud.shown(bar));
    EXPECT_EQ(hud.text_of(label), "Mining\u2026 0%");
    EXPECT_NEAR(hud.style(fill).width.value, 0.0f, 1.0f);
}

}  // namespace
}  // namespace client
