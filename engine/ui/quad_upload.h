#pragma once
// What the GPU copy of the UI's quads holds, so a frame uploads only what changed since the last one.
// Plain bookkeeping: the GL pass applies what plan_quad_upload decides.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/ui/draw_list.h"

namespace engine::ui {

struct QuadMirror {
    std::vector<UiQuad> quads;  // as on the GPU
    std::size_t capacity = 0;   // of the GPU buffer, in quads
    std::uint64_t revision = UINT64_MAX;
};

struct QuadUpload {
    bool reallocate = false;  // the buffer grows to `capacity`, and all quads go up
    std::size_t first = 0;    // otherwise: the changed range
    std::size_t count = 0;
    bool empty() const { return !reallocate && count == 0; }
};

// Compares `data` with the mirror (only when it was rebuilt since) and brings the mirror up to date.
QuadUpload plan_quad_upload(QuadMirror& mirror, const DrawData& data);

}  // namespace engine::ui
