/*
 * Frames a model for a thumbnail and gathers square RGBA8 thumbnails into one larger image.
 * make_sheet sizes the buffer from the cell count, and place_cell later works out its offsets from
 * the columns, rows and cell stored in the Sheet, so those must not change once the buffer exists.
 */
#include "sheet.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <glm/gtc/matrix_transform.hpp>

namespace contact_sheet {

engine::CameraView framing_camera(const engine::Aabb& bounds) {
    const glm::vec3 centre = (bounds.min + bounds.max) * 0.5f;
    // The floor of 0.01 keeps a box of zero size from giving distance 0, where eye and centre
    // would coincide and lookAt would have no direction.
    const float radius = std::max(glm::length(bounds.max - bounds.min) * 0.5f, 0.01f);
    engine::CameraView camera;
    // Far enough that the bounding sphere fits the vertical field of view, with a small margin.
    const float distance = radius / std::sin(camera.projection.fov_y * 0.5f) * 1.05f;
    const glm::vec3 direction = glm::normalize(glm::vec3(0.45f, 0.35f, 1.0f));
    const glm::vec3 eye = centre + direction * distance;
    camera.world = glm::inverse(glm::lookAt(eye, centre, glm::vec3(0, 1, 0)));
    // With radius 1 and a 60 degree field of view, distance is 2.1 and the planes lie at 0.6 and
    // 3.6.
    camera.projection.z_near = std::max(distance - radius * 1.5f, 0.01f);
    camera.projection.z_far = distance + radius * 1.5f;
    camera.clear_color = engine::Color::srgb(0.32f, 0.36f, 0.4f);
    return camera;
}

Sheet make_sheet(std::uint32_t count, std::uint32_t columns, std::uint32_t cell) {
    Sheet sheet;
    sheet.columns = std::max(columns, 1u);
    // Rounds up: 7 cells in 3 columns give (7 + 2) / 3 = 3 rows.
    sheet.rows = std::max((count + sheet.columns - 1) / sheet.columns, 1u);
    sheet.cell = cell;
    const glm::uvec2 size = sheet.size();
    sheet.pixels.assign(static_cast<std::size_t>(size.x) * size.y * 4, 0);
    for (std::size_t i = 3; i < sheet.pixels.size(); i += 4) sheet.pixels[i] = 255;
    return sheet;
}

void place_cell(Sheet& sheet, std::uint32_t index, std::span<const std::uint8_t> cell_pixels) {
    if (index >= sheet.columns * sheet.rows) return;
    const std::size_t row_bytes = static_cast<std::size_t>(sheet.cell) * 4;
    if (cell_pixels.size() < row_bytes * sheet.cell) return;
    const std::size_t sheet_row_bytes = static_cast<std::size_t>(sheet.size().x) * 4;
    const std::size_t left = static_cast<std::size_t>(index % sheet.columns) * row_bytes;
    const std::size_t top = static_cast<std::size_t>(index / sheet.columns) * sheet.cell;
    for (std::size_t y = 0; y < sheet.cell; ++y) {
        std::memcpy(&sheet.pixels[(top + y) * sheet_row_bytes + left], &cell_pixels[y * row_bytes],
                    row_bytes);
    }
}

}  // namespace contact_sheet
