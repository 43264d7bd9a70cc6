#pragma once
// Flexbox-subset layout over the plain UI tree. See layout.cpp for the steps and what they leave out.

#include <functional>

#include <glm/vec2.hpp>

#include "engine/ui/tree.h"

namespace engine::ui {

// Size of a text block in logical pixels when wrapped within max_width (which may be infinite). `shaped`
// is the node's own cache of the text's glyphs, for measurers that shape text.
using MeasureText = std::function<glm::vec2(const TextContent& text, ShapedText& shaped, float max_width)>;

struct LayoutContext {
    glm::vec2 viewport{0.0f};   // logical pixels; roots are laid out inside it
    float scale_factor = 1.0f;  // physical pixels per logical pixel, for snapping
    MeasureText measure_text;   // may be empty when the tree holds no text
};

// Lays out what changed since the last call (styles, texts, structure, viewport or scale). Returns false
// when nothing needed doing, so callers can skip work that depends on the results.
bool compute_layout(UiTree& tree, const LayoutContext& context);

}  // namespace engine::ui
