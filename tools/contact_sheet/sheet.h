#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/asset_data/mesh.h"
#include "engine/render/draw_list.h"

namespace contact_sheet {

// A camera looking at a box from the front (+z), a little from the model's left (+x) and from above, far
// enough back that the whole box fits a square view.
engine::CameraView framing_camera(const engine::Aabb& bounds);

// RGBA8 pixels of a grid of square cells, rows top to bottom.
struct Sheet {
    std::uint32_t columns = 1;
    std::uint32_t rows = 1;
    std::uint32_t cell = 1;  // pixels per side
    std::vector<std::uint8_t> pixels;

    glm::uvec2 size() const { return {columns * cell, rows * cell}; }
};

Sheet make_sheet(std::uint32_t count, std::uint32_t columns, std::uint32_t cell);
// Copies one cell's pixels (cell x cell RGBA8, rows top to bottom) into grid slot `index`, row by row.
void place_cell(Sheet& sheet, std::uint32_t index, std::span<const std::uint8_t> cell_pixels);

}  // namespace contact_sheet
