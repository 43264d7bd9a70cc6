/*
 * Runs a type-erased system and supplies its display name and the errors thrown when a parameter's
 * resource or message type is absent. run_system takes a fresh world tick, calls the stored
 * function with the window since the previous run, then moves that window forward. Deferred
 * commands stay queued until apply_system.
 */
#include "engine/ecs/system.h"

#include <stdexcept>

namespace engine {

namespace detail {

std::string system_name(std::string_view compiler_name) {
    static constexpr std::string_view ANONYMOUS = "{anonymous}";
    std::string name;
    name.reserve(compiler_name.size());
    for (std::size_t i = 0; i < compiler_name.size();) {
        if (compiler_name.substr(i).starts_with(ANONYMOUS)) {
            name += "(anonymous namespace)";
            i += ANONYMOUS.size();
        } else {
            name += compiler_name[i++];
        }
    }
    return name;
}

void throw_missing_resource(std::string_view system, std::string_view type) {
    throw std::logic_error(fmt::format("system {}: resource {} does not exist", system, type));
}

void throw_missing_messages(std::string_view system, std::string_view type) {
    throw std::logic_error(fmt::format("system {}: message type {} was not added to the app", system, type));
}

}  // namespace detail

bool run_system(ErasedSystem& system, World& world) {
    const Tick this_run = world.increment_change_tick();
    // The subtraction may wrap: with this_run 5, a stamp of 0 has age 5, under the 2^30 window, so
    // it reads as newer.
    if (!system.has_run) {
        // Everything counts as changed on the first run.
        system.last_run = static_cast<Tick>(this_run - MAX_TICK_AGE);
        system.has_run = true;
    }
    if (system.timed && !system.span_made) {
        system.span = log::Span(log::Level::Info, "engine::ecs", "system", {log::field("name", system.name)});
        system.span_made = true;
    }
    const SystemContext ctx{system.name, SystemTicks{system.last_run, this_run}};
    bool result = false;
    {
        const log::SpanGuard entered = system.span.enter();
        result = system.run_fn(system.data, world, ctx);
    }
    // Not reached when the system throws, so its next run sees the same changes again.
    system.last_run = this_run;
    return result;
}

}  // namespace engine
