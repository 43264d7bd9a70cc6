#pragma once

#include <optional>

#include "engine/log/log.h"

namespace client::crashlog {

// The log plug-in's extra output: log lines into the run's log file, joined with the system-timing
// layer when profiling was asked for. Nothing without a log file, or once it was handed over.
std::optional<engine::log::LogOutput> log_layer();

// QUORVIK_PROFILE set and QUORVIK_SYS_TIMING not exactly "0".
bool system_timing_requested();

// Makes `output` also feed the process-wide system timings from the engine's "system" spans.
void add_system_timing(engine::log::LogOutput& output);

}  // namespace client::crashlog
