#pragma once
// The Models tab's buttons: nudging a transform value, the two resets, the spin switch, the copies of the
// transform to the clipboard, and the rescan of the model folder.

#include <cstdint>
#include <string>

#include "engine/app/app.h"
#include "engine/ui/components.h"
#include "ui/info/info_components.h"
#include "ui/info/info_state.h"
#include "ui/info/model_browser.h"

namespace client {

// Adds the step to the axis's value; the scale stays at or above its floor.
void nudge_model(ModelBrowser& browser, uint8_t axis, float step);

// The copied text of the transform for the model at `path` ("?" without one): kind 1 the translation and
// scale, any other kind the whole grip.
std::string model_copy_text(uint8_t kind, const ModelBrowser& browser, const std::string& path);

template <class Role>
using PressedQuery =
    engine::Query<const engine::ui::Interaction&, const Role&, engine::Changed<engine::ui::Interaction>>;

void info_model_buttons(PressedQuery<ModelNudge> nudges, PressedQuery<ModelReset> resets,
                        PressedQuery<ModelViewReset> view_resets, PressedQuery<ModelSpinToggle> spins,
                        PressedQuery<ModelCopy> copies, PressedQuery<ModelRescan> rescans,
                        engine::ResMut<ModelBrowser> browser, engine::ResMut<InfoState> state);

}  // namespace client
