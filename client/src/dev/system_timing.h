#pragma once

#include <cstdint>
#include <string>

#include "dev/profile_report.h"

namespace client {

// Process-wide timing of the engine's "system" spans, fed from any thread. SPANS and SYSTEM_TIMES have
// their own locks and are never held together.
void timing_span_created(uint64_t id, const std::string& span_name, const std::string& name_field);
void timing_span_entered(uint64_t id);
void timing_span_exited(uint64_t id);
void timing_span_closed(uint64_t id);

// Takes everything measured since the last call.
SystemTimes take_system_times();

}  // namespace client
