/*
 * Counts frames and elapsed time in a per-system FpsAccum and writes the resulting figures to the
 * overlay's text node. The figures stay fixed between windows, so the text changes only when a
 * window closes or the mode does.
 */
#include "ui/hud/fps_overlay.h"

#include <algorithm>

#include <fmt/format.h>

namespace client {

std::string fps_text(uint8_t mode, float fps, float ms) {
    switch (mode) {
        case 1:
            return fmt::format("{:.0f} fps", fps);
        case 2:
            return fmt::format("{:.0f} fps | {:.2f} ms", fps, ms);
        default:
            return {};
    }
}

void fps_overlay(engine::Res<engine::ButtonInput<engine::KeyCode>> keys, engine::Res<engine::Time> time,
                 engine::ResMut<FpsMode> mode, MarkedTexts<FpsText> texts, MarkedTextsMut<FpsText> writable,
                 engine::Local<FpsAccum> accum) {
    // The step runs 0, 1, 2 and back to 0, since 2 + 1 leaves no remainder by 3. It comes before
    // the node lookup, so the key also works while there is no overlay node.
    if (keys->just_pressed(engine::KeyCode::F1))
        mode->value = static_cast<uint8_t>((mode.get().value + 1) % 3);
    const auto text = texts.get_single();
    if (!text) return;

    FpsAccum& a = *accum;
    const float dt = time->delta;
    a.elapsed += dt;
    ++a.frames;
    if (!a.started) {
        // The first frame alone supplies a provisional figure. The lower bound avoids dividing by
        // zero when no time has passed.
        a.fps = 1.0f / std::max(dt, 0.000001f);
        a.ms = dt * 1000.0f;
        a.started = true;
    }
    if (a.elapsed >= FPS_WINDOW_SECONDS) {
        // With 120 frames in 2.0 seconds this gives 60 fps and 16.67 ms. The count was raised
        // above, so it is at least 1 when it divides.
        a.fps = static_cast<float>(a.frames) / a.elapsed;
        a.ms = 1000.0f * a.elapsed / static_cast<float>(a.frames);
        a.elapsed = 0.0f;
        a.frames = 0;
    }
    // Compared with the node itself: a node built on a later stay starts empty whatever was shown before.
    std::string wanted = fps_text(mode.get().value, a.fps, a.ms);
    const auto& [entity, current] = *text;
    if (current.text != wanted) writable.get(entity)->text = std::move(wanted);
}

}  // namespace client
