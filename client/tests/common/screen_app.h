#pragma once
// The client without a window, driven frame by frame with a pointer and a keyboard at the laid-out
// positions of its nodes, for tests of the front-end screens.

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "app/client_app.h"
#include "common/temp_dir.h"
#include "common/ui_lookup.h"
#include "engine/assets/asset_plugin.h"
#include "engine/scene/scene_spawner.h"
#include "engine/ecs/hierarchy.h"
#include "engine/time/time.h"
#include "engine/ui/components.h"
#include "engine/ui/ui_plugin.h"
#include "engine/window/window_plugin.h"
#include "net/net_client.h"
#include "proto/client_message.h"
#include "state/app_state.h"
#include "state/session.h"
#include "test_server.h"
#include "ui/widgets/menu_action.h"
#include "ui/widgets/text_field.h"
#include "ui/widgets/widget_kit.h"

namespace client::testing {

inline constexpr const char* SYSTEM_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Runs the test in a fresh working folder (where "options.json" lands) and returns to the old one after.
struct InTempFolder {
    TempDir dir;
    std::filesystem::path previous = std::filesystem::current_path();
    InTempFolder() { std::filesystem::current_path(dir.path); }
    ~InTempFolder() { std::filesystem::current_path(previous); }
    InTempFolder(const InTempFolder&) = delete;
    InTempFolder& operator=(const InTempFolder&) = delete;
};

struct ScreenApp {
    InTempFolder folder;
    engine::App app;
    engine::InputFrame input;

    explicit ScreenApp(Options options = {}) {
        add_core_engine(app, std::nullopt);
        app.add_plugins(engine::input_plugin, engine::ui::UiPlugin{SYSTEM_FONT},
                        engine::AssetPlugin{"no_assets_here"}, engine::scene_plugin);
        options.frame_limit = 100000;  // the frame limiter must not slow the test down
        add_client(app, options);
        app.insert_resource(engine::ManualTimeStep{1.0 / 60.0});
        frame();
    }

    engine::World& world() { return app.world(); }
    AppState state() { return world().resource<engine::State<AppState>>().current; }
    Session& session() { return world().resource_mut<Session>(); }
    NetClient& net() { return world().resource_mut<NetClient>(); }

    // One frame with this frame's input as `change` leaves it.
    void frame(const std::function<void(engine::InputFrame&)>& change = {}) {
        engine::begin_input_frame(input);
        if (change) change(input);
        engine::publish_input(world(), input);
        app.update();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    // Runs frames until `done` holds; false after a generous time.
    bool run_until(const std::function<bool()>& done) {
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done()) {
            if (std::chrono::steady_clock::now() > give_up) return false;
            frame();
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        return true;
    }
    // Requests a state and runs the transition.
    void go(AppState state) {
        world().resource_mut<engine::NextState<AppState>>().set(state);
        frames(2);
    }

    // --- pointer ---
    glm::vec2 centre(engine::Entity e) { return centre_of(world(), e); }
    void move_to(glm::vec2 at) {
        frame([&](engine::InputFrame& in) { in.cursor = engine::CursorState{at, at, true}; });
    }
    void press_at(glm::vec2 at) {
        frame([&](engine::InputFrame& in) {
            in.cursor = engine::CursorState{at, at, true};
            in.mouse_buttons.press(engine::MouseButton::Left);
        });
    }
    void release() {
        frame([](engine::InputFrame& in) { in.mouse_buttons.release(engine::MouseButton::Left); });
    }
    // Press and release over the node, in two frames, as a person clicks.
    void click(engine::Entity e) {
        press_at(centre(e));
        release();
    }
    void click(std::string_view label) { click(node_with_text(label)); }

    // --- keyboard ---
    static engine::KeyboardInput key_press(engine::LogicalKey logical, std::optional<std::string> text = {}) {
        engine::KeyboardInput k;
        k.logical_key = std::move(logical);
        k.text = std::move(text);
        return k;
    }
    // Types every character in its own key press, all in one frame; a space comes as the space bar.
    void type(std::string_view text) {
        frame([&](engine::InputFrame& in) {
            size_t start = 0;
            while (start < text.size()) {
                size_t end = start + 1;
                while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
                const std::string c(text.substr(start, end - start));
                in.keyboard.push_back(c == " " ? key_press({engine::NamedKey::Space, ""}, c)
                                               : key_press({engine::NamedKey::Unidentified, c}, c));
                start = end;
            }
        });
    }
    void press_named(engine::NamedKey named, engine::KeyCode code) {
        frame([&](engine::InputFrame& in) {
            in.keys.press(code);
            engine::KeyboardInput k = key_press({named, ""});
            k.key_code = code;
            in.keyboard.push_back(k);
        });
        frame([&](engine::InputFrame& in) { in.keys.release(code); });
    }
    void backspace() { press_named(engine::NamedKey::Backspace, engine::KeyCode::Backspace); }
    void enter() { press_named(engine::NamedKey::Enter, engine::KeyCode::Enter); }
    void click_field_and_type(engine::Entity field, std::string_view text) {
        click(field);
        type(text);
    }

    // --- the tree ---
    engine::Entity root() {
        auto roots = world().query<engine::Entity, engine::With<MenuRoot>>();
        EXPECT_EQ(roots.count(), 1u) << "one screen root";
        for (engine::Entity e : roots) return e;
        return {};
    }
    std::vector<engine::Entity> children(engine::Entity e) { return children_of(world(), e); }
    std::string text_of(engine::Entity e) {
        const auto* t = world().get<engine::ui::Text>(e);
        return t ? t->text : std::string();
    }
    std::string caption(engine::Entity e) { return caption_of(world(), e); }
    engine::Entity node_with_text(std::string_view text) { return node_showing(world(), text); }
    bool shows(std::string_view text) { return any_node_shows(world(), text); }
    // One line per child of the screen root, in order: "title: ...", "text: ...", "button: ...",
    // "field: <placeholder>", or "node" for other containers.
    std::vector<std::string> outline() {
        std::vector<std::string> lines;
        for (engine::Entity c : children(root())) lines.push_back(describe(c));
        return lines;
    }
    std::string describe(engine::Entity e) {
        if (const auto* f = world().get<TextField>(e)) return "field: " + f->placeholder;
        if (world().get<MenuButton>(e)) return "button: " + caption(e);
        if (const auto* t = world().get<engine::ui::Text>(e)) {
            const auto* node = world().get<engine::ui::Node>(e);
            const bool title = node && node->margin.bottom == engine::ui::px(20);
            return (title ? "title: " : "text: ") + t->text;
        }
        return "node";
    }
    template <class Marker>
    engine::Entity single() {
        return single_with<Marker>(world());
    }
    template <class T>
    T get(engine::Entity e) {
        const T* c = world().get<T>(e);
        EXPECT_NE(c, nullptr);
        return c ? *c : T{};
    }
};

// A list of client messages, for comparing with what was sent.
template <class... Ms>
std::vector<game::ClientMessage> messages(Ms&&... ms) {
    return {game::ClientMessage(std::forward<Ms>(ms))...};
}

// Connects the app's NetClient to the server and runs frames until the server's greeting was applied.
inline void connect(ScreenApp& client, const test_server::TestServer& server) {
    client.net().connect(server.address());
    ASSERT_TRUE(client.run_until([&] { return client.session().status == "Connected."; }));
}

// What the client sent since the last call: a marker message goes out last and everything the server
// received before it counts. TCP keeps the order.
struct SentMessages {
    test_server::TestServer& server;
    size_t seen = 0;

    std::vector<game::ClientMessage> take(ScreenApp& client) { return take(client.net()); }
    std::vector<game::ClientMessage> take(NetClient& net) {
        const game::ClientMessage marker = game::ClientMessage::Chat{"--test marker--"};
        EXPECT_TRUE(net.send(marker));
        std::vector<game::ClientMessage> got;
        EXPECT_TRUE(test_server::TestServer::wait_until([&] {
            got = server.received();
            return std::find(got.begin() + static_cast<std::ptrdiff_t>(seen), got.end(), marker) != got.end();
        }));
        const auto end = std::find(got.begin() + static_cast<std::ptrdiff_t>(seen), got.end(), marker);
        std::vector<game::ClientMessage> taken(got.begin() + static_cast<std::ptrdiff_t>(seen), end);
        seen = static_cast<size_t>(end - got.begin()) + 1;
        return taken;
    }
};

}  // namespace client::testing
