#include "engine/ui/quad_upload.h"

#include <algorithm>

namespace engine::ui {

QuadUpload plan_quad_upload(QuadMirror& mirror, const DrawData& data) {
    QuadUpload upload;
    if (mirror.revision == data.paint_revision && mirror.quads.size() == data.quads.size()) return upload;
    mirror.revision = data.paint_revision;
    const std::vector<UiQuad>& next = data.quads;
    if (next.size() > mirror.capacity) {
        // Room to grow, so a few more quads next time do not reallocate again.
        mirror.capacity = std::max<std::size_t>(next.size() + next.size() / 2, 256);
        mirror.quads = next;
        upload.reallocate = true;
        upload.count = next.size();
        return upload;
    }
    // One range from the first to the last quad that differs; quads past the end are never drawn.
    const std::size_t common = std::min(next.size(), mirror.quads.size());
    std::size_t first = 0;
    while (first < common && next[first] == mirror.quads[first]) ++first;
    std::size_t end = next.size();
    if (end == mirror.quads.size()) {
        while (end > first && next[end - 1] == mirror.quads[end - 1]) --end;
    }
    mirror.quads.resize(next.size());
    std::copy(next.begin() + static_cast<std::ptrdiff_t>(first),
              next.begin() + static_cast<std::ptrdiff_t>(end),
              mirror.quads.begin() + static_cast<std::ptrdiff_t>(first));
    upload.first = first;
    upload.count = end - first;
    return upload;
}

}  // namespace engine::ui
