#pragma once

#include <cstdint>

namespace client {

// What the FPS overlay shows: 0 nothing, 1 frames per second, 2 also the frame time. F1 cycles it.
struct FpsMode {
    uint8_t value = 0;
};

}  // namespace client
