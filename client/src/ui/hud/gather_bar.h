#pragma once
// The bar above the bottom of the screen that shows how far a gathering has come, and what it is.

#include <chrono>
#include <optional>
#include <string>

#include "engine/app/app.h"
#include "state/client_state.h"
#include "ui/widgets/widget_kit.h"

namespace client {

struct GatherBar {};
struct GatherBarFill {};
struct GatherBarLabel {};

struct GatherView {
    float fraction = 0.0f;  // 0 to 1
    std::string label;      // "Chopping… 42%"
};

// How far the running gather has come at `now`, labelled by what stands on its tile; nothing while the
// player does not gather. A gather without a positive duration counts as complete.
std::optional<GatherView> gather_view(const GatherProgress& gather,
                                      std::chrono::steady_clock::time_point now);

// Every frame: the bar shows the running gather and hides without one.
void gather_bar_system(engine::Res<GatherProgress> gather, MarkedNodes<GatherBar> bars,
                       MarkedNodesMut<GatherBar> bar_writable, MarkedNodes<GatherBarFill> fills,
                       MarkedNodesMut<GatherBarFill> fill_writable, MarkedTexts<GatherBarLabel> label_texts,
                       MarkedTextsMut<GatherBarLabel> label_text_writable, MarkedNodes<GatherBarLabel> labels,
                       MarkedNodesMut<GatherBarLabel> label_writable);

}  // namespace client
