#pragma once

#include "engine/input/input_events.h"

union SDL_Event;

namespace engine {

// Folds one SDL event into the frame's input. `scale_factor` turns physical into logical pixels.
void apply_sdl_event(InputFrame& input, const SDL_Event& event, float scale_factor);

// Enables the platform's text-input events (typed characters with the keyboard layout applied).
void start_text_input();

}  // namespace engine
