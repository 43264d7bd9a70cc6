/*
 * Applies the Models tab's button presses to the browser and the screen state. info_model_buttons
 * handles one role after another in a fixed order, so a reset pressed in the same frame as a nudge
 * wins. The nudge and the copied text are plain functions that work without the queries.
 */
#include "ui/info/model_buttons.h"

#include <cmath>

#include <fmt/format.h>

#include "ui/info/info_tables.h"
#include "ui/info/model_labels.h"
#include "ui/tools/grip_text.h"
#include "ui/tools/tool_widgets.h"

namespace client {

namespace {

constexpr uint8_t SCALE_AXIS = 6;

template <class Role, class F>
void each_pressed(const PressedQuery<Role>& buttons, F&& act) {
    // The query yields buttons whose interaction has just changed, so holding one down acts once
    // rather than every frame.
    for (const auto& [state, role] : buttons)
        if (state == engine::ui::Interaction::Pressed) act(role);
}

}  // namespace

void nudge_model(ModelBrowser& browser, uint8_t axis, float step) {
    float& value = model_value(browser, axis);
    const float moved = value + step;
    // The negated test also sends NaN to the floor. A scale of 0.1 nudged by -0.1 gives 0 and is
    // stored as 0.05; other axes are unbounded.
    value = axis == SCALE_AXIS && !(moved > MODEL_MIN_SCALE) ? MODEL_MIN_SCALE : moved;
}

std::string model_copy_text(uint8_t kind, const ModelBrowser& browser, const std::string& path) {
    if (kind == 1)
        return fmt::format("t: [{:.3f}, {:.3f}, {:.3f}], s: {:.3f}, // models/{}", browser.t.x, browser.t.y,
                           browser.t.z, browser.s, path);
    return fmt::format("{} // models/{}", grip_literal(browser.t, browser.r, browser.s), path);
}

void info_model_buttons(PressedQuery<ModelNudge> nudges, PressedQuery<ModelReset> resets,
                        PressedQuery<ModelViewReset> view_resets, PressedQuery<ModelSpinToggle> spins,
                        PressedQuery<ModelCopy> copies, PressedQuery<ModelRescan> rescans,
                        engine::ResMut<ModelBrowser> browser, engine::ResMut<InfoState> state) {
    each_pressed(nudges, [&](const ModelNudge& nudge) { nudge_model(*browser, nudge.axis, nudge.step); });
    each_pressed(resets, [&](const ModelReset&) {
        browser->t = glm::vec3(0.0f);
        browser->r = glm::vec3(0.0f);
        browser->s = 1.0f;
    });
    each_pressed(view_resets, [&](const ModelViewReset&) {
        browser->view_yaw = 0.0f;
        browser->view_dist = MODEL_VIEW_DIST;
        browser->view_pan = glm::vec2(0.0f);
    });
    each_pressed(spins, [&](const ModelSpinToggle&) { browser->spin = !browser.get().spin; });
    each_pressed(copies, [&](const ModelCopy& copy) {
        const ModelEntry* entry = selected_model(state.get(), browser.get());
        // A copy without a valid selection still goes ahead, with "?" for the path.
        const std::string path = entry ? entry->path : "?";
        copy_to_clipboard(model_copy_text(copy.kind, browser.get(), path),
                          fmt::format("model transform copied (models/{})", path));
    });
    each_pressed(rescans, [&](const ModelRescan&) {
        rescan_models(*browser);
        // A model pick is an index into the old list and may mean another file after the rescan,
        // so it is dropped.
        if (state.get().tab == INFO_TAB_MODELS) state->selected.reset();
        // Forgetting what the panel was built for forces a rebuild, since the signature does not
        // include the list itself.
        state->built.reset();
    });
}

}  // namespace client
