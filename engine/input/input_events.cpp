/*
 * Empties the per-frame lists and marks; held buttons, cursor and close_requested carry over.
 */
#include "engine/input/input_events.h"

namespace engine {

void begin_input_frame(InputFrame& input) {
    input.keys.clear();
    input.mouse_buttons.clear();
    input.keyboard.clear();
    input.wheel.clear();
    input.text.clear();
}

}  // namespace engine
