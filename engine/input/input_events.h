#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/input/button_input.h"
#include "engine/input/key_code.h"

namespace engine {

enum class ButtonState : std::uint8_t { Pressed, Released };

// One key going down (or repeating) or up.
struct KeyboardInput {
    KeyCode key_code = KeyCode::Unidentified;
    LogicalKey logical_key;
    std::optional<std::string> text;  // what the press typed, if anything
    ButtonState state = ButtonState::Pressed;
    bool repeat = false;
};

// One scroll of the wheel; positive y scrolls up, in lines.
struct MouseWheel {
    float x = 0.0f;
    float y = 0.0f;
};

// Text typed this frame, as the platform's text input delivers it.
struct TextInput {
    std::string text;
};

struct CursorState {
    std::optional<glm::vec2> physical;  // pixels from the window's top-left corner
    std::optional<glm::vec2> logical;   // physical divided by the scale factor
    bool inside = false;
};

// Everything gathered from the platform's events: states that persist between frames and the
// events of this frame only.
struct InputFrame {
    ButtonInput<KeyCode> keys;
    ButtonInput<MouseButton> mouse_buttons;
    CursorState cursor;
    std::vector<KeyboardInput> keyboard;
    std::vector<MouseWheel> wheel;
    std::vector<TextInput> text;
    bool close_requested = false;
};

// Starts a new frame: clears this frame's events and the just-pressed/just-released marks.
void begin_input_frame(InputFrame& input);

}  // namespace engine
