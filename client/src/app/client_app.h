#pragma once

#include <optional>

#include "engine/app/app.h"
#include "engine/log/log.h"
#include "state/options.h"

namespace client {

// Adds the client's state machine, resources, plug-ins and per-frame systems to an app whose engine
// plug-ins are already in place.
void add_client(engine::App& app, const Options& options);

// The engine plug-ins that need no window: time, logging (with the log file's output when given) and
// transforms.
void add_core_engine(engine::App& app, std::optional<engine::log::LogOutput> log_file_output);

}  // namespace client
