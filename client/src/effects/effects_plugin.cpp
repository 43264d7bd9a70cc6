#include "effects/effects_plugin.h"

#include "effects/fx_event.h"

namespace client {

void effects_plugin(engine::App& app) {
    app.add_message<FxEvent>();
}

}  // namespace client
