/*
 * Shows a running gather as a filling bar with a label. The system asks gather_view for the
 * fraction and text at the current time, then applies them to the marked nodes, so the calculation
 * itself touches no interface and takes its clock reading from the caller.
 */
#include "ui/hud/gather_bar.h"

#include <algorithm>

#include <fmt/format.h>

#include "map/island_map.h"

namespace client {

namespace {

const char* gather_label(int32_t tx, int32_t ty) {
    const std::optional<game::PropKind> prop = game::prop_at(tx, ty);
    // A tile without a prop gets the neutral word; a prop other than a tree counts as mining.
    if (!prop) return "Gathering";
    return prop == game::PropKind::Tree ? "Chopping" : "Mining";
}

}  // namespace

std::optional<GatherView> gather_view(const GatherProgress& gather,
                                      std::chrono::steady_clock::time_point now) {
    if (!gather.started) return std::nullopt;
    // One second into a four-second gather gives 0.25, so the label ends in 25%. The clamp holds
    // the bar at full when the time has run over, and at empty if the start lies after now.
    const double elapsed = std::chrono::duration<double>(now - *gather.started).count();
    // Also keeps a zero or broken duration from making the width not a number.
    const double fraction =
        gather.duration_secs > 0.0f ? std::clamp(elapsed / gather.duration_secs, 0.0, 1.0) : 1.0;
    return GatherView{static_cast<float>(fraction),
                      fmt::format("{}\u2026 {:.0f}%", gather_label(gather.tx, gather.ty), fraction * 100.0)};
}

void gather_bar_system(engine::Res<GatherProgress> gather, MarkedNodes<GatherBar> bars,
                       MarkedNodesMut<GatherBar> bar_writable, MarkedNodes<GatherBarFill> fills,
                       MarkedNodesMut<GatherBarFill> fill_writable, MarkedTexts<GatherBarLabel> label_texts,
                       MarkedTextsMut<GatherBarLabel> label_text_writable, MarkedNodes<GatherBarLabel> labels,
                       MarkedNodesMut<GatherBarLabel> label_writable) {
    const std::optional<GatherView> view = gather_view(*gather, std::chrono::steady_clock::now());
    // Without a gather only the bar hides; its fill and label keep their last look inside it.
    set_displayed(bars, bar_writable, view.has_value());
    if (!view) return;
    restyle(fills, fill_writable,
            [&](engine::ui::Node& n) { n.width = engine::ui::percent(view->fraction * 100.0f); });
    set_texts(label_texts, label_text_writable, view->label);
    // The label has a display setting of its own, so showing the bar is not enough to show it.
    set_displayed(labels, label_writable, true);
}

}  // namespace client
