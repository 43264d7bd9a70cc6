#pragma once
// The Models tab's texts that follow the model browser: the seven values, the readout and the spin
// button's caption.

#include <cstdint>
#include <string>

#include "engine/app/app.h"
#include "engine/ui/components.h"
#include "ui/info/info_components.h"
#include "ui/info/info_state.h"
#include "ui/info/model_browser.h"
#include "ui/widgets/widget_kit.h"

namespace client {

// The entry the Models tab details: the selected model while its index is inside the list, else null.
const ModelEntry* selected_model(const InfoState& state, const ModelBrowser& browser);

std::string model_value_text(const ModelBrowser& browser, uint8_t axis);
std::string model_readout_text(const ModelBrowser& browser);
// "Pause spin" while the view spins, else "Resume spin".
std::string spin_caption(const ModelBrowser& browser);

// In frames after the browser changed: the value labels, readouts and spin captions follow it. A text that
// reads the same is left alone, so a spinning view does not lay the screen out anew every frame.
void info_model_labels(engine::Res<ModelBrowser> browser,
                       engine::Query<engine::Entity, const engine::ui::Text&, const ModelValueLabel&> values,
                       engine::Query<engine::ui::Text&, engine::With<ModelValueLabel>> values_mut,
                       MarkedTexts<ModelReadout> readouts, MarkedTextsMut<ModelReadout> readouts_mut,
                       MarkedTexts<ModelSpinLabel> spin_labels, MarkedTextsMut<ModelSpinLabel> spin_labels_mut);

}  // namespace client
