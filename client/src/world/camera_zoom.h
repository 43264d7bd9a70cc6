#pragma once

namespace client {

// Scales the follow camera's offset; 1.0 by default.
struct CameraZoom {
    float value = 1.0f;
};

}  // namespace client
