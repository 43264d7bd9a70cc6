// The scripted server's fight by the campfire, seen by the real client app in a hidden window: the
// player's swing at the orc with its number over the orc, saved under <build>/gallery/world/.
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "dev/dev_switches.h"
#include "e2e/window_driver.h"
#include "effects/combat_fx.h"
#include "engine/time/time.h"
#include "engine/ui/components.h"
#include "test_server.h"

namespace client {
namespace {

// The white pixels inside a node's box.
int white_in(const testing::ScreenPicture& picture, const engine::ui::ComputedNode& node) {
    int white = 0;
    for (int y = 0; y < static_cast<int>(node.size.y); ++y)
        for (int x = 0; x < static_cast<int>(node.size.x); ++x) {
            const glm::ivec2 p = glm::ivec2(node.position) + glm::ivec2(x, y);
            if (p.x < 0 || p.y < 0 || p.x >= static_cast<int>(picture.size.x) ||
                p.y >= static_cast<int>(picture.size.y))
                continue;
            white += testing::colour_near(picture.at(p), {255, 255, 255}, 30) ? 1 : 0;
        }
    return white;
}

TEST(ScriptedFightPictures, the_players_swing_at_the_orc_and_its_number) {
    test_server::TestServer server;
    testing::WindowedClient client;
    engine::World& w = client.world();
    // Effects age by frames, not by the wall clock, so a slow frame cannot end the swing before the picture.
    w.insert_resource(engine::ManualTimeStep{1.0 / 60.0});
    w.insert_resource(AutoLogin{server.address(), parse_autologin("ann:pw")});
    w.resource_mut<NetClient>().connect(server.address());
    ASSERT_TRUE(client.run_until([&] { return client.state() == AppState::Game; }));

    // The player's own swing comes with a 6 over the orc; its frame has just been drawn.
    std::optional<engine::Entity> six;
    const auto own_swing_now = [&] {
        for (const auto& [e, number, text] :
             w.query<engine::Entity, const FloatingNumber&, const engine::ui::Text&>())
            if (text.text == "6" && number.life > NUMBER_SECONDS - 0.02f) six = e;
        return six.has_value();
    };
    ASSERT_TRUE(client.run_until(own_swing_now));
    client.frame();  // the number laid out where its camera puts it
    const auto path = testing::gallery_path("world", "swing_scripted.png");
    std::filesystem::remove(path);
    w.resource_mut<engine::ScreenshotRequests>().paths.push_back(path);
    client.frame();

    const engine::Image image = testing::read_picture(path);
    ASSERT_EQ(image.width, 1920u) << path;
    const testing::ScreenPicture picture{image.data, {image.width, image.height}};
    EXPECT_GT(picture.colours(), 40u) << "the town around the fight";
    const std::size_t swings = w.query<engine::Entity, engine::With<SwordSwing>>().count();
    EXPECT_GE(swings, 1u);
    // That 6, not an older one fading out nor a newer one not placed yet, is drawn in white.
    const auto* node = w.get<engine::ui::ComputedNode>(*six);
    ASSERT_TRUE(node) << "the number still floats";
    EXPECT_GT(white_in(picture, *node), 15) << "the digit is drawn";
}

}  // namespace
}  // namespace client
