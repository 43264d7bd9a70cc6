/*
 * Resolves the selected model and keeps the Models tab's texts in step with the browser. The text
 * functions format the current values, and info_model_labels writes them into the labels whenever
 * the browser has changed.
 */
#include "ui/info/model_labels.h"

#include <variant>

#include "ui/tools/grip_text.h"

namespace client {

const ModelEntry* selected_model(const InfoState& state, const ModelBrowser& browser) {
    if (!state.selected) return nullptr;
    const auto* model = std::get_if<InfoPick::Model>(&state.selected->value);
    // The index is checked because the list may have shrunk since the pick. The pointer leads into
    // entries and is valid only until the list is changed.
    return model && model->index < browser.entries.size() ? &browser.entries[model->index] : nullptr;
}

std::string model_value_text(const ModelBrowser& browser, uint8_t axis) {
    return signed_value(model_value(browser, axis));
}

std::string model_readout_text(const ModelBrowser& browser) {
    return transform_readout(browser.t, browser.r, browser.s);
}

std::string spin_caption(const ModelBrowser& browser) {
    return browser.spin ? "Pause spin" : "Resume spin";
}

void info_model_labels(engine::Res<ModelBrowser> browser,
                       engine::Query<engine::Entity, const engine::ui::Text&, const ModelValueLabel&> values,
                       engine::Query<engine::ui::Text&, engine::With<ModelValueLabel>> values_mut,
                       MarkedTexts<ModelReadout> readouts, MarkedTextsMut<ModelReadout> readouts_mut,
                       MarkedTexts<ModelSpinLabel> spin_labels, MarkedTextsMut<ModelSpinLabel> spin_labels_mut) {
    if (!browser.is_changed()) return;
    for (const auto& [e, text, label] : values)
        if (std::string wanted = model_value_text(*browser, label.axis); text.text != wanted)
            if (engine::ui::Text* target = values_mut.get(e)) target->text = std::move(wanted);
    set_texts(readouts, readouts_mut, model_readout_text(*browser));
    set_texts(spin_labels, spin_labels_mut, spin_caption(*browser));
}

}  // namespace client
