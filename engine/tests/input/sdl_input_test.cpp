/*
 * Feeds hand-made SDL events to the input code and checks the resulting InputFrame, without
 * opening a window. Small builders zero an SDL_Event and fill in the fields that matter for its
 * kind. Frames keeps one InputFrame across calls and runs each frame as the program would:
 * begin_input_frame first, then apply_sdl_event for each event in order. This lets the tests
 * separate what lasts one frame, such as press edges, text and wheel events, from what persists,
 * such as held keys and the cursor.
 */
#include "engine/input/sdl_input.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace engine {
namespace {

// The pressed or released state is derived from the type, so the two cannot disagree. Scancode and
// keycode are separate arguments because a keyboard layout can pair them differently.
SDL_Event key(Uint32 type, SDL_Scancode scancode, SDL_Keycode sym, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat ? 1 : 0;
    e.key.keysym.scancode = scancode;
    e.key.keysym.sym = sym;
    return e;
}

SDL_Event text(const char* typed) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // Copies into the event's fixed-size buffer, cutting text that is too long and always ending
    // it with a null.
    SDL_strlcpy(e.text.text, typed, sizeof(e.text.text));
    return e;
}

// The default position is for tests that do not look at the cursor. A button event carries a
// position too, and the mouse test expects it to move the cursor without any motion event.
SDL_Event mouse_button(Uint32 type, Uint8 button, int x = 10, int y = 20) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event wheel(float y) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.preciseY = y;
    // The cast drops the fraction, so -2.5 becomes -2 here. The mouse test expects -2.5 back,
    // which only preciseY can supply.
    e.wheel.y = static_cast<Sint32>(y);
    e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    return e;
}

SDL_Event window_event(SDL_WindowEventID id) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = id;
    return e;
}

SDL_Event motion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

struct Frames {
    InputFrame input;
    // Physical pixels per logical unit: with 2, a cursor at (300, 100) is expected at (150, 50) in
    // logical units.
    float scale = 1.0f;
    // An empty list still counts as a frame: it starts a new one in which nothing happened, which
    // is how the tests check that one-frame state goes away.
    void frame(std::initializer_list<SDL_Event> events) {
        begin_input_frame(input);
        for (const SDL_Event& e : events) apply_sdl_event(input, e, scale);
    }
};

TEST(KeyboardInput, just_pressed_lasts_one_frame_and_held_persists) {
    Frames f;
    f.frame({key(SDL_KEYDOWN, SDL_SCANCODE_W, SDLK_w)});
    EXPECT_TRUE(f.input.keys.just_pressed(KeyCode::KeyW));
    EXPECT_TRUE(f.input.keys.pressed(KeyCode::KeyW));

    f.frame({key(SDL_KEYDOWN, SDL_SCANCODE_W, SDLK_w, /*repeat=*/true)});
    EXPECT_FALSE(f.input.keys.just_pressed(KeyCode::KeyW)) << "a repeat is not a new press";
    EXPECT_TRUE(f.input.keys.pressed(KeyCode::KeyW));
    ASSERT_EQ(f.input.keyboard.size(), 1u);
    EXPECT_TRUE(f.input.keyboard[0].repeat);

    // With no event at all the key stays held, since only a release or a loss of focus ends it,
    // while the list of key events starts empty again.
    f.frame({});
    EXPECT_TRUE(f.input.keys.pressed(KeyCode::KeyW));
    EXPECT_TRUE(f.input.keyboard.empty());

    f.frame({key(SDL_KEYUP, SDL_SCANCODE_W, SDLK_w)});
    EXPECT_TRUE(f.input.keys.just_released(KeyCode::KeyW));
    EXPECT_FALSE(f.input.keys.pressed(KeyCode::KeyW));
    f.frame({});
    EXPECT_FALSE(f.input.keys.just_released(KeyCode::KeyW));
}

TEST(KeyboardInput, press_and_release_in_one_frame_is_seen_once) {
    Frames f;
    // A tap shorter than a frame must not get lost: both edges are reported although the key is
    // already up when the frame's state is read.
    f.frame({key(SDL_KEYDOWN, SDL_SCANCODE_E, SDLK_e), key(SDL_KEYUP, SDL_SCANCODE_E, SDLK_e)});
    EXPECT_TRUE(f.input.keys.just_pressed(KeyCode::KeyE));
    EXPECT_TRUE(f.input.keys.just_released(KeyCode::KeyE));
    EXPECT_FALSE(f.input.keys.pressed(KeyCode::KeyE));
    EXPECT_EQ(f.input.keyboard.size(), 2u);
}

TEST(KeyboardInput, physical_and_logical_keys) {
    struct Case {
        SDL_Scancode scancode;
        SDL_Keycode sym;
        KeyCode physical;
        LogicalKey logical;
    };
    // The physical key has to follow the scancode and the logical key the keycode. Keys that type
    // a character give that character with an unidentified name; the others, Space included, give
    // a name and an empty character.
    const Case cases[] = {
        {SDL_SCANCODE_A, SDLK_a, KeyCode::KeyA, {NamedKey::Unidentified, "a"}},
        // On a French layout the key in the place of Q types "a".
        {SDL_SCANCODE_Q, SDLK_a, KeyCode::KeyQ, {NamedKey::Unidentified, "a"}},
        {SDL_SCANCODE_1, SDLK_1, KeyCode::Digit1, {NamedKey::Unidentified, "1"}},
        {SDL_SCANCODE_RETURN, SDLK_RETURN, KeyCode::Enter, {NamedKey::Enter, ""}},
        {SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, KeyCode::Escape, {NamedKey::Escape, ""}},
        {SDL_SCANCODE_TAB, SDLK_TAB, KeyCode::Tab, {NamedKey::Tab, ""}},
        {SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, KeyCode::ShiftLeft, {NamedKey::Shift, ""}},
        {SDL_SCANCODE_UP, SDLK_UP, KeyCode::ArrowUp, {NamedKey::ArrowUp, ""}},
        {SDL_SCANCODE_F1, SDLK_F1, KeyCode::F1, {NamedKey::F1, ""}},
        {SDL_SCANCODE_SPACE, SDLK_SPACE, KeyCode::Space, {NamedKey::Space, ""}},
    };
    for (const Case& c : cases) {
        Frames f;
        f.frame({key(SDL_KEYDOWN, c.scancode, c.sym)});
        ASSERT_EQ(f.input.keyboard.size(), 1u);
        EXPECT_EQ(f.input.keyboard[0].key_code, c.physical) << SDL_GetScancodeName(c.scancode);
        EXPECT_EQ(f.input.keyboard[0].logical_key, c.logical) << SDL_GetScancodeName(c.scancode);
        EXPECT_EQ(f.input.keyboard[0].state, ButtonState::Pressed);
    }
}

TEST(TextInput, typed_text_arrives_as_characters_and_names_its_key_press) {
    Frames f;
    // Text events come after the key press that caused them, so "A" belongs to the latest press,
    // not to shift. The second text event has no press of its own: it becomes another text entry
    // and must not overwrite the "A" already attached.
    f.frame({key(SDL_KEYDOWN, SDL_SCANCODE_LSHIFT, SDLK_LSHIFT), key(SDL_KEYDOWN, SDL_SCANCODE_A, SDLK_a),
             text("A"), text("\xC3\xA9")});
    ASSERT_EQ(f.input.text.size(), 2u);
    EXPECT_EQ(f.input.text[0].text, "A");
    EXPECT_EQ(f.input.text[1].text, "\xC3\xA9");
    ASSERT_EQ(f.input.keyboard.size(), 2u);
    EXPECT_FALSE(f.input.keyboard[0].text.has_value()) << "shift types nothing";
    EXPECT_EQ(f.input.keyboard[1].text, "A");
    // The keycode alone would give a lowercase "a"; the typed text decides the logical character.
    EXPECT_EQ(f.input.keyboard[1].logical_key.character, "A");

    f.frame({});
    EXPECT_TRUE(f.input.text.empty());
}

TEST(MouseInput, buttons_wheel_and_cursor) {
    Frames f;
    f.scale = 2.0f;
    f.frame({mouse_button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 300, 100), wheel(1.0f), wheel(-2.5f)});
    EXPECT_TRUE(f.input.mouse_buttons.just_pressed(MouseButton::Left));
    EXPECT_FALSE(f.input.mouse_buttons.pressed(MouseButton::Right));
    ASSERT_EQ(f.input.wheel.size(), 2u);
    EXPECT_FLOAT_EQ(f.input.wheel[0].y, 1.0f);
    EXPECT_FLOAT_EQ(f.input.wheel[1].y, -2.5f);
    // Both values are optional, so this stops the test before the dereferences below.
    ASSERT_TRUE(f.input.cursor.physical && f.input.cursor.logical);
    EXPECT_EQ(*f.input.cursor.physical, glm::vec2(300, 100));
    EXPECT_EQ(*f.input.cursor.logical, glm::vec2(150, 50));
    EXPECT_TRUE(f.input.cursor.inside);

    f.frame({motion(40, 60)});
    EXPECT_TRUE(f.input.wheel.empty()) << "wheel events belong to one frame";
    EXPECT_TRUE(f.input.mouse_buttons.pressed(MouseButton::Left));
    EXPECT_FALSE(f.input.mouse_buttons.just_pressed(MouseButton::Left));
    EXPECT_EQ(*f.input.cursor.logical, glm::vec2(20, 30));

    f.frame({mouse_button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT),
             mouse_button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT)});
    EXPECT_TRUE(f.input.mouse_buttons.just_released(MouseButton::Left));
    EXPECT_TRUE(f.input.mouse_buttons.just_pressed(MouseButton::Right));

    // Leaving the window clears the position as well as the flag, so no stale cursor position can
    // be read.
    f.frame({window_event(SDL_WINDOWEVENT_LEAVE)});
    EXPECT_FALSE(f.input.cursor.inside);
    EXPECT_FALSE(f.input.cursor.physical.has_value());
}

TEST(WindowInput, losing_focus_releases_everything_held) {
    Frames f;
    f.frame({key(SDL_KEYDOWN, SDL_SCANCODE_D, SDLK_d), mouse_button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT)});
    // No key or button release is sent here, so the releases have to come from the focus event
    // itself. They count as real edges: just_released is set for the key.
    f.frame({window_event(SDL_WINDOWEVENT_FOCUS_LOST)});
    EXPECT_FALSE(f.input.keys.pressed(KeyCode::KeyD));
    EXPECT_TRUE(f.input.keys.just_released(KeyCode::KeyD));
    EXPECT_FALSE(f.input.mouse_buttons.any_pressed());
}

TEST(WindowInput, close_and_quit_request_closing) {
    // SDL_Event is a union whose first member is the type, so the braces set just that. Each event
    // gets a fresh Frames, so one cannot pass on the flag set by the other.
    for (const SDL_Event e : {window_event(SDL_WINDOWEVENT_CLOSE), SDL_Event{SDL_QUIT}}) {
        Frames f;
        f.frame({e});
        EXPECT_TRUE(f.input.close_requested);
    }
}

}  // namespace
}  // namespace engine
