#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "engine/app/app.h"
#include "engine/log/log.h"
#include "engine/window/window.h"
#include "state/options.h"

namespace client {

// Adds the client's state machine, resources, plug-ins and per-frame systems to an app whose engine
// plug-ins are already in place.
void add_client(engine::App& app, const Options& options);

// The engine plug-ins that need no window: time, logging (with the log file's output when given) and
// transforms.
void add_core_engine(engine::App& app, std::optional<engine::log::LogOutput> log_file_output);

// The program's window: titled with the build tag, 1920 x 1080, full screen and vsync from the options.
engine::WindowDesc main_window(const Options& options, std::string_view tag);

// The engine plug-ins that need the window: window and input, assets, scenes, animation, renderer and the
// UI with the asset folder's font.
void add_window_engine(engine::App& app, const engine::WindowDesc& window,
                       const std::filesystem::path& asset_folder);

}  // namespace client
