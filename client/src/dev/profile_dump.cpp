/*
 * Writes a performance report at a fixed interval of frame time. profile_dump gathers diagnostics
 * and entity counts, the functions of profile_report.h turn them into lines, and prof passes each
 * line to the log and to one file. That file is process-wide state behind a mutex, opened by the
 * first line and kept open for later ones.
 */
#include "dev/profile_dump.h"

#include <cstdio>
#include <mutex>

#include "app/env.h"
#include "dev/system_timing.h"
#include "engine/log/log.h"

namespace client {
namespace {

// opened means that creation was attempted, file whether it worked; both are read and changed
// under lock.
struct ProfFile {
    std::mutex lock;
    bool opened = false;
    std::FILE* file = nullptr;
};
ProfFile& prof_file() {
    static ProfFile f;
    return f;
}

// A diagnostic that is absent or has no average yet counts as 0, so the header can still be
// written.
double average_of(const engine::DiagnosticsStore& store, std::string_view path) {
    const auto* d = store.find(path);
    return d ? d->average().value_or(0.0) : 0.0;
}

}  // namespace

bool profile_enabled() {
    return env_set("QUORVIK_PROFILE");
}

void prof(std::string_view line) {
    engine::log::info("client::dev", "{}", line);
    auto& f = prof_file();
    std::lock_guard guard(f.lock);
    if (!f.opened) {
        f.opened = true;  // a file that cannot be created is not retried
        f.file = std::fopen("profile.txt", "w");
    }
    if (f.file == nullptr) return;
    std::fwrite(line.data(), 1, line.size(), f.file);
    std::fputc('\n', f.file);
    // Flushed per line, so that lines already reported stay in the file if the process dies
    // abruptly.
    std::fflush(f.file);
}

void profile_dump(engine::Local<float> since_report, engine::Res<engine::Time> time,
                  engine::Res<engine::DiagnosticsStore> diagnostics, engine::Query<engine::Entity> entities,
                  engine::Query<engine::Entity, engine::With<engine::Camera>> cameras,
                  engine::Query<engine::Entity, engine::With<engine::PointLight>> point_lights,
                  engine::Query<engine::Entity, engine::With<engine::DirectionalLight>> directional_lights,
                  engine::Query<engine::Entity, engine::With<engine::Mesh3d>> meshes,
                  engine::Query<const engine::InheritedVisibility&> visibility,
                  engine::Query<engine::Entity, engine::With<engine::ui::Text>> texts,
                  engine::Query<engine::Entity, engine::With<engine::ui::Node>> ui_nodes,
                  engine::Query<engine::Entity, engine::With<engine::AnimationPlayer>> animation_players) {
    *since_report += time->delta;
    // The overshoot is dropped: with frames of 0.75 seconds the report comes at 2.25, and counting
    // restarts from 0 instead of 0.25.
    if (*since_report < PROFILE_PERIOD_SECS) return;
    *since_report = 0.0f;

    ProfileCounts counts;
    counts.entities = entities.count();
    counts.cameras = cameras.count();
    counts.point_lights = point_lights.count();
    counts.directional_lights = directional_lights.count();
    counts.meshes = meshes.count();
    // Visibility is a value inside the component, so unlike the other counts it needs a look at
    // each entity.
    for (const engine::InheritedVisibility& v : visibility) counts.visible += v.visible ? 1 : 0;
    counts.texts = texts.count();
    counts.ui_nodes = ui_nodes.count();
    counts.animation_players = animation_players.count();
    prof(profile_header(average_of(*diagnostics, engine::DIAG_FPS),
                        average_of(*diagnostics, engine::DIAG_FRAME_TIME), counts));
    std::vector<std::pair<std::string, double>> measurements;
    // Entries without an average are left out here, not listed as 0.
    for (const auto& d : diagnostics->entries)
        if (auto avg = d.average()) measurements.emplace_back(d.path, *avg);
    for (const auto& line : render_timing_lines(measurements)) prof(line);
    // Taking the times also resets them, so these lines cover the span since the previous report,
    // and systems cut off by the line limit are not carried over.
    for (const auto& line : system_timing_lines(take_system_times())) prof(line);
}

}  // namespace client
