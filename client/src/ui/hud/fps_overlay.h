#pragma once
// The frame-rate overlay at the top of the screen: F1 cycles it between off, frames per second, and
// frames per second with the frame time. Figures are averages over at least two seconds, with a rough
// first value at once.

#include <cstdint>
#include <string>

#include "engine/app/app.h"
#include "engine/input/button_input.h"
#include "engine/input/key_code.h"
#include "engine/time/time.h"
#include "engine/ui/components.h"
#include "ui/hud/fps_mode.h"
#include "ui/hud/hud_nodes.h"
#include "ui/widgets/widget_kit.h"

namespace client {

inline constexpr float FPS_WINDOW_SECONDS = 2.0f;

// The overlay's counting between frames.
struct FpsAccum {
    float elapsed = 0.0f;  // seconds of the current window
    uint32_t frames = 0;   // frames of the current window
    float fps = 0.0f;
    float ms = 0.0f;
    bool started = false;
};

// The overlay's text for a mode: "60 fps", "60 fps | 16.67 ms", or empty when off.
std::string fps_text(uint8_t mode, float fps, float ms);

// Every frame in the world. F1 works whoever holds the keyboard.
void fps_overlay(engine::Res<engine::ButtonInput<engine::KeyCode>> keys, engine::Res<engine::Time> time,
                 engine::ResMut<FpsMode> mode, MarkedTexts<FpsText> texts, MarkedTextsMut<FpsText> writable,
                 engine::Local<FpsAccum> accum);

}  // namespace client
