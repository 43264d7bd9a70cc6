/*
 * Passes install a copy of the settings, so the plugin keeps its own.
 */
#include "engine/log/log_plugin.h"

namespace engine {

void LogPlugin::build(App&) const {
    log::install(settings);
}

}  // namespace engine
