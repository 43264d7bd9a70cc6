#include "world/world_plugin.h"

#include "world/camera_zoom.h"

namespace client {

void world_plugin(engine::App& app) {
    app.init_resource<CameraZoom>();
}

}  // namespace client
