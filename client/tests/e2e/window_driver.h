#pragma once
// The real client app in a hidden window, stepped frame by frame through the window's own loop and driven
// only by synthetic mouse and keyboard events pushed into the platform's event queue.

#include <SDL.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include <gtest/gtest.h>

#include "app/client_app.h"
#include "app/startup.h"
#include "common/gallery.h"
#include "common/pixels.h"
#include "common/screen_app.h"
#include "common/ui_lookup.h"
#include "engine/render/render_plugin.h"
#include "engine/render/renderer.h"
#include "engine/window/window_plugin.h"
#include "state/app_state.h"
#include "ui/widgets/theme.h"
#include "ui/widgets/widget_kit.h"

namespace client::testing {

struct WindowedClient {
    InTempFolder folder;  // "options.json" lands here
    engine::App app;
    engine::InputFrame input;
    std::optional<engine::AppExit> exit;
    // Called after every frame with the time it took, when set.
    std::function<void(std::chrono::steady_clock::duration)> on_frame;

    explicit WindowedClient(const Options& options = {}) {
        add_core_engine(app, std::nullopt);
        engine::WindowDesc window = main_window(options, build_tag());
        window.visible = false;
        add_window_engine(app, window, VO_ASSET_DIR);
        add_client(app, options);
        frames(3);
    }
    WindowedClient(const WindowedClient&) = delete;
    WindowedClient& operator=(const WindowedClient&) = delete;

    engine::World& world() { return app.world(); }
    AppState state() { return world().resource<engine::State<AppState>>().current; }
    const Session& session() { return world().resource<Session>(); }

    // Nothing once the app has ended.
    void frame() {
        if (exit) return;
        const auto start = std::chrono::steady_clock::now();
        exit = engine::run_window_frame(app, input);
        if (on_frame) on_frame(std::chrono::steady_clock::now() - start);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    bool run_until(const std::function<bool()>& done) {
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!done()) {
            if (exit || std::chrono::steady_clock::now() > give_up) return false;
            frame();
        }
        return true;
    }
    bool wait_for_text(std::string_view text) {
        return run_until([&] { return any_node_shows(world(), text); });
    }

    // --- synthetic input ---
    Uint32 window_id() { return SDL_GetWindowID(world().resource<engine::Window>().handle); }
    void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }

    // The pointer moves to `at`, then a button goes down or up there; each in its own frame.
    void move_mouse(glm::vec2 at) {
        SDL_Event move{};
        move.type = SDL_MOUSEMOTION;
        move.motion.windowID = window_id();
        move.motion.x = static_cast<int>(at.x);
        move.motion.y = static_cast<int>(at.y);
        push(move);
        frame();
    }
    void mouse_button(glm::vec2 at, Uint8 button, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.windowID = window_id();
        e.button.button = button;
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = static_cast<int>(at.x);
        e.button.y = static_cast<int>(at.y);
        push(e);
        frame();
    }
    // Press on `from`, move to `to` and release there, as a person drags.
    void drag(glm::vec2 from, glm::vec2 to) {
        move_mouse(from);
        mouse_button(from, SDL_BUTTON_LEFT, true);
        move_mouse((from + to) * 0.5f);
        move_mouse(to);
        mouse_button(to, SDL_BUTTON_LEFT, false);
    }
    // Wheel steps over `at`: positive away from the user.
    void wheel(glm::vec2 at, int steps) {
        move_mouse(at);
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.windowID = window_id();
        e.wheel.y = steps;
        e.wheel.preciseY = static_cast<float>(steps);
        e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
        push(e);
        frame();
    }
    void right_click_at(glm::vec2 at) {
        move_mouse(at);
        mouse_button(at, SDL_BUTTON_RIGHT, true);
        mouse_button(at, SDL_BUTTON_RIGHT, false);
    }

    void click_at(glm::vec2 at) {
        const int x = static_cast<int>(at.x), y = static_cast<int>(at.y);
        SDL_Event move{};
        move.type = SDL_MOUSEMOTION;
        move.motion.windowID = window_id();
        move.motion.x = x;
        move.motion.y = y;
        push(move);
        frame();
        SDL_Event down{};
        down.type = SDL_MOUSEBUTTONDOWN;
        down.button.windowID = window_id();
        down.button.button = SDL_BUTTON_LEFT;
        down.button.state = SDL_PRESSED;
        down.button.clicks = 1;
        down.button.x = x;
        down.button.y = y;
        push(down);
        frame();
        SDL_Event up = down;
        up.type = SDL_MOUSEBUTTONUP;
        up.button.state = SDL_RELEASED;
        push(up);
        frame();
    }
    // Clicks the middle of the node showing `text` (a button by its caption, or a text).
    void click(std::string_view text) {
        ASSERT_TRUE(wait_for_text(text)) << text;
        click_at(centre_of(world(), node_showing(world(), text)));
    }
    void click(engine::Entity e) { click_at(centre_of(world(), e)); }

    // A key goes down or up, without a frame; a held key stays down across frames until it goes up.
    void key_event(SDL_Keycode sym, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.windowID = window_id();
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = sym;
        e.key.keysym.scancode = SDL_GetScancodeFromKey(sym);
        push(e);
    }
    void key(SDL_Keycode sym, const char* typed = nullptr) {
        key_event(sym, true);
        if (typed) {
            SDL_Event text{};
            text.type = SDL_TEXTINPUT;
            text.text.windowID = window_id();
            SDL_strlcpy(text.text.text, typed, sizeof(text.text.text));
            push(text);
        }
        frame();
        key_event(sym, false);
        frame();
    }
    // Types ASCII text one key at a time, with the shift state folded into the typed character.
    void type(std::string_view text) {
        for (char c : text) {
            const char typed[2] = {c, 0};
            const char lower = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
            key(static_cast<SDL_Keycode>(lower), typed);
        }
    }
    void enter() { key(SDLK_RETURN); }

    // Saves the next drawn frame as <build dir>/gallery/screens/<name>.png and checks what pixels can
    // show: more than a flat colour, the screen background in a corner, and the screen's first button in
    // its button colour where it was laid out.
    void picture(std::string_view name) {
        frames(2);  // let the last changes lay out and paint
        const auto path = gallery_path("screens", std::string(name) + ".png");
        std::filesystem::remove(path);
        world().resource_mut<engine::ScreenshotRequests>().paths.push_back(path);
        frame();
        const engine::Image image = read_picture(path);
        ASSERT_EQ(image.width, 1920u) << path;
        const ScreenPicture picture{image.data, {image.width, image.height}};
        EXPECT_GT(picture.colours(), 2u) << path;
        EXPECT_TRUE(colour_near(picture.at({4, 4}), {26, 26, 38})) << path;
        for (auto [e, state, node, background] :
             world()
                 .query<engine::Entity, const engine::ui::Interaction&, const engine::ui::ComputedNode&,
                        const engine::ui::BackgroundColor&, engine::With<MenuButton>>()) {
            if (state != engine::ui::Interaction::None || background.color != theme::BUTTON) continue;
            // A few pixels in from the corner: past the rounding, clear of the caption.
            const glm::vec2 at = node.position + glm::vec2(8.0f, 8.0f);
            EXPECT_TRUE(colour_near(picture.at(glm::ivec2(at)), {64, 71, 77}))
                << path << " button " << caption_of(world(), e);
            break;
        }
    }
};

}  // namespace client::testing
