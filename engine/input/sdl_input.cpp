/*
 * Translates SDL events into an InputFrame. apply_sdl_event switches on the event type and hands
 * keys, text and cursor positions to small helpers that write into the frame. Held buttons and the
 * cursor are updated in place, while keyboard, wheel and text entries pile up until
 * begin_input_frame empties them. Events have to be applied in the order SDL delivers them,
 * because typed text is attached to the newest keyboard entry.
 */
#include "engine/input/sdl_input.h"

#include <SDL.h>

#include "utf8/utf8.h"

namespace engine {

namespace {

// Maps a physical key by offset where both enums run in the same order, and by the switch
// elsewhere. SDL_SCANCODE_C is 2 past SDL_SCANCODE_A, so it becomes KeyA + 2, which is KeyC.
// Reordering the letters, digits or F keys in KeyCode would silently break this.
KeyCode key_code_from(SDL_Scancode s) {
    if (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::KeyA) + (s - SDL_SCANCODE_A));
    }
    // SDL places 0 after 9 while KeyCode has Digit0 before Digit1, so this range starts at 1 and
    // zero gets its own case below.
    if (s >= SDL_SCANCODE_1 && s <= SDL_SCANCODE_9) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Digit1) + (s - SDL_SCANCODE_1));
    }
    if (s >= SDL_SCANCODE_F1 && s <= SDL_SCANCODE_F12) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (s - SDL_SCANCODE_F1));
    }
    switch (s) {
        case SDL_SCANCODE_0:
            return KeyCode::Digit0;
        case SDL_SCANCODE_RETURN:
            return KeyCode::Enter;
        case SDL_SCANCODE_ESCAPE:
            return KeyCode::Escape;
        case SDL_SCANCODE_BACKSPACE:
            return KeyCode::Backspace;
        case SDL_SCANCODE_TAB:
            return KeyCode::Tab;
        case SDL_SCANCODE_SPACE:
            return KeyCode::Space;
        case SDL_SCANCODE_MINUS:
            return KeyCode::Minus;
        case SDL_SCANCODE_EQUALS:
            return KeyCode::Equal;
        case SDL_SCANCODE_LEFTBRACKET:
            return KeyCode::BracketLeft;
        case SDL_SCANCODE_RIGHTBRACKET:
            return KeyCode::BracketRight;
        case SDL_SCANCODE_BACKSLASH:
            return KeyCode::Backslash;
        case SDL_SCANCODE_SEMICOLON:
            return KeyCode::Semicolon;
        case SDL_SCANCODE_APOSTROPHE:
            return KeyCode::Quote;
        case SDL_SCANCODE_GRAVE:
            return KeyCode::Backquote;
        case SDL_SCANCODE_COMMA:
            return KeyCode::Comma;
        case SDL_SCANCODE_PERIOD:
            return KeyCode::Period;
        case SDL_SCANCODE_SLASH:
            return KeyCode::Slash;
        case SDL_SCANCODE_CAPSLOCK:
            return KeyCode::CapsLock;
        case SDL_SCANCODE_INSERT:
            return KeyCode::Insert;
        case SDL_SCANCODE_DELETE:
            return KeyCode::Delete;
        case SDL_SCANCODE_HOME:
            return KeyCode::Home;
        case SDL_SCANCODE_END:
            return KeyCode::End;
        case SDL_SCANCODE_PAGEUP:
            return KeyCode::PageUp;
        case SDL_SCANCODE_PAGEDOWN:
            return KeyCode::PageDown;
        case SDL_SCANCODE_RIGHT:
            return KeyCode::ArrowRight;
        case SDL_SCANCODE_LEFT:
            return KeyCode::ArrowLeft;
        case SDL_SCANCODE_DOWN:
            return KeyCode::ArrowDown;
        case SDL_SCANCODE_UP:
            return KeyCode::ArrowUp;
        case SDL_SCANCODE_LSHIFT:
            return KeyCode::ShiftLeft;
        case SDL_SCANCODE_RSHIFT:
            return KeyCode::ShiftRight;
        case SDL_SCANCODE_LCTRL:
            return KeyCode::ControlLeft;
        case SDL_SCANCODE_RCTRL:
            return KeyCode::ControlRight;
        case SDL_SCANCODE_LALT:
            return KeyCode::AltLeft;
        case SDL_SCANCODE_RALT:
            return KeyCode::AltRight;
        case SDL_SCANCODE_LGUI:
            return KeyCode::SuperLeft;
        case SDL_SCANCODE_RGUI:
            return KeyCode::SuperRight;
        case SDL_SCANCODE_KP_ENTER:
            return KeyCode::NumpadEnter;
        // Keys without a counterpart, the numpad digits among them, all share Unidentified and
        // therefore one held state in ButtonInput.
        default:
            return KeyCode::Unidentified;
    }
}

// Works on the keycode, which follows the layout, unlike the scancode used by key_code_from. Left
// and right modifiers merge into one name here; only KeyCode keeps the sides apart.
NamedKey named_key_from(SDL_Keycode k) {
    if (k >= SDLK_F1 && k <= SDLK_F12)
        return static_cast<NamedKey>(static_cast<int>(NamedKey::F1) + (k - SDLK_F1));
    switch (k) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return NamedKey::Enter;
        case SDLK_ESCAPE:
            return NamedKey::Escape;
        case SDLK_BACKSPACE:
            return NamedKey::Backspace;
        case SDLK_TAB:
            return NamedKey::Tab;
        // Space has a character code (0x20) but is named here, which keeps logical_key_from from
        // filling in a character for it.
        case SDLK_SPACE:
            return NamedKey::Space;
        case SDLK_DELETE:
            return NamedKey::Delete;
        case SDLK_INSERT:
            return NamedKey::Insert;
        case SDLK_HOME:
            return NamedKey::Home;
        case SDLK_END:
            return NamedKey::End;
        case SDLK_PAGEUP:
            return NamedKey::PageUp;
        case SDLK_PAGEDOWN:
            return NamedKey::PageDown;
        case SDLK_RIGHT:
            return NamedKey::ArrowRight;
        case SDLK_LEFT:
            return NamedKey::ArrowLeft;
        case SDLK_DOWN:
            return NamedKey::ArrowDown;
        case SDLK_UP:
            return NamedKey::ArrowUp;
        case SDLK_LSHIFT:
        case SDLK_RSHIFT:
            return NamedKey::Shift;
        case SDLK_LCTRL:
        case SDLK_RCTRL:
            return NamedKey::Control;
        case SDLK_LALT:
        case SDLK_RALT:
            return NamedKey::Alt;
        case SDLK_LGUI:
        case SDLK_RGUI:
            return NamedKey::Super;
        case SDLK_CAPSLOCK:
            return NamedKey::CapsLock;
        default:
            return NamedKey::Unidentified;
    }
}

// Yields either a name or a character, not both. The keycode for "a" (0x61) has no name and is
// printable, so it gives the character "a"; an arrow key has a name and leaves the character
// empty. A key that is neither stays Unidentified with no character.
LogicalKey logical_key_from(SDL_Keycode k) {
    LogicalKey key;
    key.named = named_key_from(k);
    // SDL gives printable keys as the character they type without modifiers.
    const bool printable = (k & SDLK_SCANCODE_MASK) == 0 && k >= 0x20 && k != 0x7F;
    if (key.named == NamedKey::Unidentified && printable)
        utf8::append(key.character, static_cast<char32_t>(k));
    return key;
}

MouseButton mouse_button_from(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT:
            return MouseButton::Left;
        case SDL_BUTTON_RIGHT:
            return MouseButton::Right;
        case SDL_BUTTON_MIDDLE:
            return MouseButton::Middle;
        case SDL_BUTTON_X1:
            return MouseButton::Back;
        case SDL_BUTTON_X2:
            return MouseButton::Forward;
        // Further buttons share Other, and so share one held state too.
        default:
            return MouseButton::Other;
    }
}

// Records a position in both units: (300, 200) at scale factor 2 gives logical (150, 100). A scale
// factor of zero or less counts as 1, which avoids dividing by zero. A reported position also
// marks the cursor as inside.
void set_cursor(CursorState& cursor, int x, int y, float scale_factor) {
    const glm::vec2 physical{static_cast<float>(x), static_cast<float>(y)};
    cursor.physical = physical;
    cursor.logical = physical / (scale_factor > 0.0f ? scale_factor : 1.0f);
    cursor.inside = true;
}

// Updates the held state and also appends an event. The two differ for repeats: press ignores a
// key already held, so just_pressed is set by the first press only, while input.keyboard receives
// each repeat.
void apply_key(InputFrame& input, const SDL_KeyboardEvent& e) {
    KeyboardInput event;
    event.key_code = key_code_from(e.keysym.scancode);
    event.logical_key = logical_key_from(e.keysym.sym);
    event.state = e.state == SDL_PRESSED ? ButtonState::Pressed : ButtonState::Released;
    event.repeat = e.repeat != 0;
    if (event.state == ButtonState::Pressed) {
        input.keys.press(event.key_code);
    } else {
        // Does nothing when the key is not held, for example after release_all ran on focus loss;
        // the event below is still recorded.
        input.keys.release(event.key_code);
    }
    input.keyboard.push_back(std::move(event));
}

void apply_text(InputFrame& input, const char* text) {
    input.text.push_back(TextInput{text});
    // The platform sends the typed text right after its key press; attach it there, and let it name the
    // logical key as well (it carries the layout and shift state).
    if (!input.keyboard.empty()) {
        KeyboardInput& last = input.keyboard.back();
        // Text that follows a release, or a press that already has its text, stays in input.text
        // alone.
        if (last.state == ButtonState::Pressed && !last.text) {
            last.text = text;
            // With Shift+A the press arrives as "a" and the text as "A", so the character becomes
            // "A". Named keys keep their name: Space gets the text " " but no character.
            if (last.logical_key.is_character()) last.logical_key.character = text;
        }
    }
}

}  // namespace

// Meant to be called once per event, any number of times per frame. Event types not listed here
// leave the frame unchanged.
void apply_sdl_event(InputFrame& input, const SDL_Event& event, float scale_factor) {
    switch (event.type) {
        case SDL_QUIT:
            // begin_input_frame does not reset this flag, so a request survives into later frames.
            input.close_requested = true;
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            apply_key(input, event.key);
            break;
        case SDL_TEXTINPUT:
            apply_text(input, event.text.text);
            break;
        case SDL_MOUSEBUTTONDOWN:
            input.mouse_buttons.press(mouse_button_from(event.button.button));
            // The press carries its own position, so the cursor is right even if no motion event
            // came before the click.
            set_cursor(input.cursor, event.button.x, event.button.y, scale_factor);
            break;
        case SDL_MOUSEBUTTONUP:
            input.mouse_buttons.release(mouse_button_from(event.button.button));
            break;
        case SDL_MOUSEMOTION:
            set_cursor(input.cursor, event.motion.x, event.motion.y, scale_factor);
            break;
        case SDL_MOUSEWHEEL: {
            // SDL reports the opposite sign when the system's scroll direction is flipped.
            // Multiplying by -1 undoes that: a flipped y of -1 becomes 1, which is up. The precise
            // values keep the fractions of smooth scrolling.
            const float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            input.wheel.push_back(MouseWheel{event.wheel.preciseX * flip, event.wheel.preciseY * flip});
            break;
        }
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    input.close_requested = true;
                    break;
                case SDL_WINDOWEVENT_LEAVE:
                    // Drops both positions as well as the inside flag, so no stale position is
                    // left to read.
                    input.cursor = CursorState{};
                    break;
                case SDL_WINDOWEVENT_ENTER:
                    // The enter event brings no coordinates; after a leave, the positions stay
                    // empty until the next motion or button press.
                    input.cursor.inside = true;
                    break;
                // Keys released while another window had focus never reach us.
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    // Held keys become just released instead of vanishing, but no release entries
                    // are added to input.keyboard.
                    input.keys.release_all();
                    input.mouse_buttons.release_all();
                    break;
                default:
                    break;
            }
            break;
        default:
            break;
    }
}

void start_text_input() {
    SDL_StartTextInput();
}

}  // namespace engine
