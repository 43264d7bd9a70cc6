/*
 * Builds the log output that writes lines to the descriptor handed out by take_layer_file, or
 * yields nothing when there is none. With profiling on, the same output gets span callbacks that
 * feed the timing functions in dev/system_timing.h.
 */
#include "crashlog/log_layer.h"

#include <string>
#include <variant>

#include "app/env.h"
#include "crashlog/crashlog.h"
#include "crashlog/log_file.h"
#include "dev/system_timing.h"
#include "engine/log/text_format.h"

namespace client::crashlog {
namespace {

// Only a text field named "name" counts.
std::string name_field(const engine::log::SpanRecord& span) {
    for (const auto& f : span.fields)
        if (f.name == "name")
            if (const auto* text = std::get_if<std::string>(&f.value)) return *text;
    return {};
}

}  // namespace

bool system_timing_requested() {
    // An unset QUORVIK_SYS_TIMING differs from "0" as well, so QUORVIK_PROFILE alone is enough to
    // turn timing on.
    return env_set("QUORVIK_PROFILE") && env_var("QUORVIK_SYS_TIMING") != std::optional<std::string>("0");
}

void add_system_timing(engine::log::LogOutput& output) {
    output.on_new_span = [](const engine::log::SpanRecord& span) {
        timing_span_created(span.id, span.name, name_field(span));
    };
    // These callbacks get the id without a name, so on_new_span must have stored the name first.
    output.on_enter = timing_span_entered;
    output.on_exit = timing_span_exited;
    output.on_close = timing_span_closed;
}

std::optional<engine::log::LogOutput> log_layer() {
    const auto fd = take_layer_file();
    if (!fd) return std::nullopt;
    auto output = engine::log::text_output([fd = *fd](std::string_view line) { write_all(fd, line); });
    if (system_timing_requested()) add_system_timing(output);
    return output;
}

}  // namespace client::crashlog
