#pragma once
// Installs the process-wide log configuration when the app is built. Give it the console level, filter
// directives, the environment variable whose directives override them, and any extra outputs.
#include "engine/log/log.h"

namespace engine {

class App;

struct LogPlugin {
    log::LogSettings settings;
    void build(App& app) const;
};

}  // namespace engine
