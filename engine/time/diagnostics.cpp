/*
 * Keeps a bounded history and a running average per path, and feeds frame rate and frame time into
 * them after each frame's time update.
 */
#include "engine/time/diagnostics.h"

#include <numeric>

#include "engine/app/app.h"
#include "engine/time/time.h"

namespace engine {

void Diagnostic::add(double value) {
    history.push_back(value);
    while (history.size() > max_history) history.pop_front();
    // The first value is taken as it is; later ones move the average by a fraction of the gap.
    // With smoothing 2/121, 60 followed by 181 gives 60 + 121 * 2/121 = 62.
    ema = ema ? *ema + (value - *ema) * smoothing : value;
}

std::optional<double> Diagnostic::latest() const {
    if (history.empty()) return std::nullopt;
    return history.back();
}

std::optional<double> Diagnostic::average() const {
    if (history.empty()) return std::nullopt;
    return std::accumulate(history.begin(), history.end(), 0.0) / static_cast<double>(history.size());
}

Diagnostic* DiagnosticsStore::find(std::string_view path) {
    for (Diagnostic& d : entries) {
        if (d.path == path) return &d;
    }
    return nullptr;
}

const Diagnostic* DiagnosticsStore::find(std::string_view path) const {
    return const_cast<DiagnosticsStore*>(this)->find(path);
}

void DiagnosticsStore::add(std::string_view path, double value) {
    Diagnostic* d = find(path);
    if (d == nullptr) {
        // Growing the vector can move its entries, so pointers from an earlier find may dangle
        // once a new path is added.
        d = &entries.emplace_back();
        d->path = std::string(path);
    }
    d->add(value);
}

namespace {

void record_frame_time(Res<Time> time, ResMut<DiagnosticsStore> store) {
    // The first frame has a delta of 0, which would divide by zero below.
    if (time->delta <= 0) return;
    store->add(DIAG_FPS, 1.0 / static_cast<double>(time->delta));
    store->add(DIAG_FRAME_TIME, static_cast<double>(time->delta) * 1000.0);
}

}  // namespace

void frame_time_diagnostics_plugin(App& app) {
    app.init_resource<DiagnosticsStore>();
    app.init_resource<Time>();
    app.add_systems(Schedule::First, system<record_frame_time>().after(update_time));
}

}  // namespace engine
