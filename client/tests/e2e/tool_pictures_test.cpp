// The game-info screen and the developer tools' windows in the real client app, in a hidden window,
// driven by synthetic mouse events; each is photographed for the gallery.
#include <string>

#include <gtest/gtest.h>

#include "dev/dev_switches.h"
#include "e2e/in_world.h"
#include "state/client_state.h"
#include "test_server.h"
#include "ui/hud/window_frame.h"
#include "ui/info/info_components.h"
#include "ui/info/info_stage_state.h"
#include "ui/tools/admin_window.h"

namespace client {
namespace {

using engine::Entity;
using testing::WindowedClient;

// Saves the next drawn frame into the gallery and reads it back.
engine::Image shoot(WindowedClient& client, std::string_view area, const std::string& name) {
    client.frames(3);
    const auto path = testing::gallery_path(area, name);
    // A picture left by an earlier run could otherwise be read as if it were this one.
    std::filesystem::remove(path);
    // The request must be queued before the frame that is to be saved, and the file is read right
    // after that frame.
    client.world().resource_mut<engine::ScreenshotRequests>().paths.push_back(path);
    client.frame();
    return testing::read_picture(path);
}

TEST(ToolPictures, the_info_screen_on_every_tab) {
    WindowedClient client;
    client.click("Info");
    ASSERT_TRUE(client.run_until([&] { return client.state() == AppState::Info; }));
    for (const char* tab : {"Mobs", "Classes", "Buildings", "Models"}) {
        client.click(tab);
        ASSERT_TRUE(client.wait_for_text(tab));
        client.frames(20);  // the figure loads and spawns
        const engine::Image picture = shoot(client, "info", std::string(tab) + ".png");
        // Stops before colours are counted in a picture of the wrong width.
        ASSERT_EQ(picture.width, 1920u) << tab;
        // Colours are counted inside the content area alone, so the tabs around it cannot make up
        // for an empty panel.
        EXPECT_GE(
            testing::colours_in(client.world(), picture, testing::single_with<InfoContent>(client.world())),
            8u)
            << tab;
    }
}

TEST(ToolPictures, the_tune_and_admin_windows_in_the_world) {
    test_server::ServerConfig config;
    config.admins = {{"root", "pw"}};
    test_server::TestServer server(config);
    WindowedClient client;
    engine::World& w = client.world();
    // The login must be in place before the connection starts. Its name and password match the
    // administrator configured above.
    w.insert_resource(AutoLogin{server.address(), parse_autologin("root:pw")});
    w.resource_mut<NetClient>().connect(server.address());
    ASSERT_TRUE(client.run_until([&] { return client.state() == AppState::Game; }));
    // Reaching the game does not show that the inventory has arrived, so that is awaited
    // separately.
    ASSERT_TRUE(client.run_until([&] { return w.resource<PlayerData>().inventory.has_value(); }));

    client.click("Tune");
    ASSERT_TRUE(client.wait_for_text("Main Hand"));
    const engine::Image tune = shoot(client, "windows", "tune.png");
    // Dereferencing the window relies on it being open, which the wait for "Main Hand" stands for.
    EXPECT_GE(testing::colours_in(client.world(), tune, *testing::window_of(w, WindowKind::Tune)), 8u);
    // The same button puts the window away before the next one is photographed.
    client.click("Tune");

    client.click("Admin");
    ASSERT_TRUE(client.wait_for_text("Weapon"));
    const engine::Image admin = shoot(client, "windows", "admin.png");
    EXPECT_GE(testing::colours_in(client.world(), admin, *testing::window_of(w, WindowKind::Admin)), 8u);

    client.click("Cheat");
    // Taken before the click, so the check measures the change and not a fixed total.
    const int64_t coins = w.resource<PlayerData>().coins;
    client.click("+1 Gold");
    // One gold is 10000 coins: a player with 250 must reach exactly 10250.
    ASSERT_TRUE(client.run_until([&] { return w.resource<PlayerData>().coins == coins + 10000; }))
        << "the server adds a gold coin for an administrator";
    // Kept for the gallery alone; the returned image is not examined.
    shoot(client, "windows", "admin_cheat.png");
}

}  // namespace
}  // namespace client
