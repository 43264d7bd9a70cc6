// The chat, the name labels, the pause menu and the house panel with its dialog in the real client app,
// in a hidden window against the scripted server, driven by keys and clicks. The pictures go to the
// gallery; the test checks the chat's laid-out lines against the log and what pixels can show where the
// nodes were laid out.
#include <algorithm>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/world_app.h"
#include "dev/dev_switches.h"
#include "e2e/window_driver.h"
#include "test_server.h"
#include "ui/hud/chat_lines.h"
#include "ui/hud/chat_log.h"
#include "ui/hud/demolish_dialog.h"
#include "ui/hud/house_panel.h"
#include "ui/hud/hud_nodes.h"
#include "ui/hud/name_labels.h"
#include "ui/hud/pause_menu.h"

namespace client {
namespace {

using engine::Entity;
using engine::ui::ComputedNode;
using testing::Rgb;
using testing::WindowedClient;

// Background expected on the pause menu's buttons and on the demolish dialog's alike, so a restyle
// of either one breaks the checks against it.
constexpr Rgb BUTTON{64, 71, 77};
// Must stay too long for one row of the chat panel, because the test expects its echo to wrap.
constexpr const char* LONG_LINE =
    "The road north crosses the old bridge and climbs past the quarry to the ridge";

struct Shot {
    engine::Image image;
    testing::ScreenPicture picture;

    // How many pixels inside the box pass the test.
    int count(const ComputedNode& box, const std::function<bool(Rgb)>& test) const {
        // The box is cut down to whole pixels, with its right and bottom edges left out. Pixels
        // outside the picture are skipped, so a node that is partly off screen is counted by its
        // visible part.
        int n = 0;
        for (int y = static_cast<int>(box.position.y); y < static_cast<int>(box.position.y + box.size.y);
             ++y) {
            for (int x = static_cast<int>(box.position.x); x < static_cast<int>(box.position.x + box.size.x);
                 ++x) {
                if (x >= 0 && y >= 0 && x < static_cast<int>(picture.size.x) &&
                    y < static_cast<int>(picture.size.y))
                    n += test(picture.at({x, y}));
            }
        }
        return n;
    }
};

// No pixel passes both this test and violet: here green must exceed 215, while violet needs green
// more than 40 below blue, which is under 215 even at blue 255. That lets the chat checks tell
// public lines from private ones.
bool light(Rgb c) {
    return c.r > 215 && c.g > 215 && c.b > 215;
}
bool violet(Rgb c) {
    return c.b > 200 && c.r > 140 && c.g + 40 < c.b;
}

// The server is declared before the client, so it is up before the client connects and is
// destroyed after it.
struct OverlaysInWorld {
    test_server::TestServer server;
    WindowedClient client;

    // Returns once the game state is reached and a first snapshot has arrived, so tests can read
    // WorldState at once. The waits use EXPECT because ASSERT cannot return from a constructor;
    // after a failed wait the test still runs on.
    OverlaysInWorld() {
        engine::World& w = client.world();
        w.insert_resource(AutoLogin{server.address(), parse_autologin("ann:pw")});
        w.resource_mut<NetClient>().connect(server.address());
        EXPECT_TRUE(client.run_until([&] { return client.state() == AppState::Game; }));
        EXPECT_TRUE(client.run_until([&] { return w.resource<WorldState>().received; }));
    }
    engine::World& world() { return client.world(); }
    const std::vector<game::ChatEntry>& log() { return world().resource<ChatLog>().lines; }
    bool log_has(const std::string& sender, const std::string& text) {
        return std::any_of(log().begin(), log().end(),
                           [&](const game::ChatEntry& e) { return e.sender == sender && e.text == text; });
    }
    // A copy of the layout as it is now. It matches a picture as long as no frame has run since
    // that picture was taken.
    ComputedNode box(Entity e) { return testing::component<ComputedNode>(world(), e); }
    template <class Marker>
    size_t count() {
        return world().query<Entity, engine::With<Marker>>().count();
    }

    // Two frames let pending changes be laid out before the request. The old file is removed
    // first, so a picture left by an earlier run cannot pass for the new one, and the frame after
    // the request writes the file that is read back.
    Shot shoot(const std::string& name) {
        client.frames(2);
        const auto path = testing::gallery_path("hud", name);
        std::filesystem::remove(path);
        world().resource_mut<engine::ScreenshotRequests>().paths.push_back(path);
        client.frame();
        Shot shot;
        shot.image = testing::read_picture(path);
        shot.picture = {shot.image.data, {shot.image.width, shot.image.height}};
        // The fixed corner pixel and the screen bounds used further down rely on this size.
        EXPECT_EQ(shot.image.width, 1920u) << name;
        return shot;
    }
};

TEST(HudOverlayPictures, chat_labels_pause_menu_and_demolish_dialog) {
    OverlaysInWorld hud;
    engine::World& w = hud.world();

    // --- chat: the guide's early whisper, a long line typed, sent and echoed, and a whisper after it ---
    ASSERT_TRUE(hud.client.run_until([&] { return hud.log_has("Guide", "Psst, only you can read this"); }));
    // The first Enter opens the input bar and the second sends the line. The picture below expects
    // the bar to be open still.
    hud.client.enter();
    hud.client.type(LONG_LINE);
    hud.client.enter();
    // Waiting for the echo from the server before pushing the whisper fixes their order in the
    // log.
    ASSERT_TRUE(hud.client.run_until([&] { return hud.log_has("ann", LONG_LINE); }));
    hud.server.push(game::ServerMessage::Chat{"Guide", "Meet me behind the smithy", 0, true});
    ASSERT_TRUE(hud.client.run_until([&] { return hud.log_has("Guide", "Meet me behind the smithy"); }));
    const Shot chat = hud.shoot("chat.png");

    // The laid-out lines are the log's newest entries in order, each below the one before; on a slow
    // machine the guide's lines pile up, and the oldest scroll out above the top of the window.
    const std::vector<Entity> lines = testing::children_of(w, testing::single_with<ChatLogText>(w));
    const size_t shown = std::min(hud.log().size(), CHAT_LIMIT);
    // Has to stop the test on a mismatch, since the loop below indexes lines up to shown.
    ASSERT_EQ(lines.size(), shown);
    // Starts at the lowest float so that the first line passes even when it lies above the top of
    // the window, at a negative y.
    float bottom = std::numeric_limits<float>::lowest();
    for (size_t i = 0; i < shown; ++i) {
        const game::ChatEntry& entry = hud.log()[hud.log().size() - shown + i];
        EXPECT_EQ(testing::caption_of(w, lines[i]), chat_line_text(entry));
        const ComputedNode line = hud.box(lines[i]);
        EXPECT_GE(line.position.y, bottom) << chat_line_text(entry);
        bottom = line.position.y + line.size.y;
    }
    const ComputedNode panel = hud.box(testing::single_with<ChatLogText>(w));
    // The 6 is the panel's inner margin, which the right edge of the wrapped line has to respect
    // too.
    EXPECT_FLOAT_EQ(bottom, panel.position.y + panel.size.y - 6) << "the newest line at the bottom";

    // Finds a line by its full caption. A miss is recorded as a failure and yields a default box,
    // so the end iterator is never dereferenced.
    const auto line_of = [&](const std::string& text) {
        const auto it = std::find_if(lines.begin(), lines.end(),
                                     [&](Entity e) { return testing::caption_of(w, e) == text; });
        EXPECT_NE(it, lines.end()) << text;
        return it == lines.end() ? ComputedNode{} : hud.box(*it);
    };
    const ComputedNode whisper = line_of("Guide: Meet me behind the smithy");
    const ComputedNode echoed = line_of(std::string("ann: ") + LONG_LINE);
    // Two rows need not be exactly twice as tall as one, hence 1.8: for a whisper 20 px high, the
    // echo must reach 36.
    EXPECT_GE(echoed.size.y, 1.8f * whisper.size.y) << "the long line wraps";
    EXPECT_LE(echoed.position.x + echoed.size.x, panel.position.x + panel.size.x - 6);
    EXPECT_GT(chat.count(whisper, violet), 20) << "the private line in its colour";
    EXPECT_LT(chat.count(whisper, light), 5) << "a stray pixel of the line above at most";
    EXPECT_GT(chat.count(echoed, light), 40) << "the public line in the text colour";
    EXPECT_LT(chat.count(echoed, violet), 5);
    const ComputedNode bar = hud.box(testing::single_with<ChatBar>(w));
    EXPECT_TRUE(
        testing::colour_near(chat.picture.at(glm::ivec2(bar.position) + glm::ivec2(4, 4)), {38, 38, 46}))
        << "the open input bar";

    // --- labels over the actors ---
    hud.client.key(SDLK_ESCAPE);
    // Escape must have closed the chat by now, because the next press of the same key is meant to
    // open the pause menu.
    ASSERT_FALSE(w.resource<HudFlags>().chat_open);
    ASSERT_TRUE(hud.client.run_until([&] {
        return !w.resource<WorldLabels>().labels.empty() &&
               w.resource<WorldLabels>().labels.contains(EntityId::Chest{});
    }));
    const Shot labels = hud.shoot("labels.png");
    int drawn = 0;
    for (auto [e, node, text] :
         w.query<Entity, const engine::ui::Node&, const engine::ui::Text&, engine::With<WorldLabel>>()) {
        // Hidden and empty labels have no text to find, and those cut by the screen edge, skipped
        // below, might show too little of it.
        if (node.display == engine::ui::Display::None || text.text.empty()) continue;
        const ComputedNode label = hud.box(e);
        if (label.position.x < 0 || label.position.y < 0 || label.position.x + label.size.x > 1920 ||
            label.position.y + label.size.y > 1080)
            continue;
        EXPECT_GT(labels.count(label, light), 10) << text.text;
        ++drawn;
    }
    // Without this count the loop would also pass if it had skipped all the labels.
    EXPECT_GE(drawn, 1) << "at least the trade chest's label is in view";
    const Entity chest_label = w.resource<WorldLabels>().labels.at(EntityId::Chest{});
    EXPECT_EQ(testing::caption_of(w, chest_label), "Trade Chest");

    // --- the pause menu ---
    hud.client.key(SDLK_ESCAPE);
    ASSERT_TRUE(hud.client.run_until([&] { return hud.count<PauseRoot>() == 1; }));
    const Shot pause = hud.shoot("pause.png");
    // The point 8 px in from each button's corner is meant to hit its background and miss the
    // caption.
    for (const char* label : {"Resume", "Characters", "Settings", "Log Out", "Quit Game"}) {
        const ComputedNode button = hud.box(testing::node_showing(w, label));
        EXPECT_TRUE(
            testing::colour_near(pause.picture.at(glm::ivec2(button.position) + glm::ivec2(8, 8)), BUTTON))
            << label;
    }
    // The world shows through darkened: half as bright where nothing else is drawn.
    const glm::ivec2 corner{1900, 300};
    // The same pixel is compared in both pictures, so the view there must not change between them.
    // A red of 101 before halves to 50 in whole numbers, and 47 to 53 is accepted.
    const Rgb before = labels.picture.at(corner), dimmed = pause.picture.at(corner);
    EXPECT_NEAR(dimmed.r, before.r / 2, 3);
    EXPECT_NEAR(dimmed.g, before.g / 2, 3);
    hud.client.click("Resume");
    ASSERT_TRUE(hud.client.run_until([&] { return hud.count<PauseRoot>() == 0; }));

    // --- the own house selected, its panel and the demolish dialog ---
    w.resource_mut<SelectedHouse>().tile = std::pair{150, 490};  // as a click on it in the world does
    ASSERT_TRUE(hud.client.run_until([&] { return hud.count<DemolishButton>() == 1; }));
    // Gives the new button time to be laid out before it is clicked.
    hud.client.frames(2);
    EXPECT_EQ(testing::caption_of(w, testing::single_with<DemolishButton>(w)), "Demolish House");
    hud.client.click(testing::single_with<DemolishButton>(w));
    ASSERT_TRUE(hud.client.wait_for_text("Demolish this house?"));
    const Shot dialog = hud.shoot("house.png");
    for (const char* label : {"Demolish", "Cancel"}) {
        const ComputedNode button = hud.box(testing::node_showing(w, label));
        EXPECT_TRUE(
            testing::colour_near(dialog.picture.at(glm::ivec2(button.position) + glm::ivec2(8, 8)), BUTTON))
            << label;
    }
    EXPECT_GT(dialog.count(hud.box(testing::node_showing(w, "Demolish this house?")), light), 40);

    // Confirmed: the house leaves the next snapshot; somebody else's is refused with a notice.
    hud.client.click("Demolish");
    // Waits on the server's snapshot, not on the dialog. By the frame in which the house is gone
    // from it, the panel and the dialog must have closed too, as the two counts below are read
    // without a further wait.
    ASSERT_TRUE(hud.client.run_until([&] {
        const auto& houses = w.resource<WorldState>().snapshot.houses;
        return std::none_of(houses.begin(), houses.end(),
                            [](const game::HouseSnapshot& h) { return h.tx == 150 && h.ty == 490; });
    }));
    EXPECT_EQ(hud.count<HousePanel>(), 0u);
    EXPECT_EQ(hud.count<DemolishConfirmRoot>(), 0u);
    // Sent straight through the connection, bypassing the panel, so that it is the server that has
    // to refuse.
    w.resource_mut<NetClient>().send(game::ClientMessage::DemolishHouse{170, 490});
    EXPECT_TRUE(hud.client.wait_for_text("[SERVER]: Not your house"));
}

}  // namespace
}  // namespace client
