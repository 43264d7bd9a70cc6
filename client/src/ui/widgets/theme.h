#pragma once

#include "engine/ui/tree.h"

namespace client::theme {

using engine::ui::Color;

// The user interface's shared colours (sRGB and alpha).
inline constexpr Color SCREEN_BG{0.10f, 0.10f, 0.15f, 1.0f};
inline constexpr Color FIELD_BG{0.15f, 0.15f, 0.18f, 1.0f};
inline constexpr Color PANEL_BG{0.12f, 0.12f, 0.16f, 0.92f};  // HUD panels and game windows
inline constexpr Color SLOT_BG{0.08f, 0.08f, 0.10f, 1.0f};    // item and action slots
inline constexpr Color BORDER{0.35f, 0.38f, 0.42f, 1.0f};
inline constexpr Color BUTTON{0.25f, 0.28f, 0.30f, 1.0f};
inline constexpr Color BUTTON_HOVER{0.35f, 0.40f, 0.42f, 1.0f};
inline constexpr Color ACCENT{0.20f, 0.60f, 0.70f, 1.0f};
inline constexpr Color NOTICE{0.9f, 0.3f, 0.3f, 1.0f};
inline constexpr Color FOCUS_BORDER{0.3f, 0.5f, 0.7f, 1.0f};
inline constexpr Color TRANSPARENT{0.0f, 0.0f, 0.0f, 0.0f};

// The text colour, with a lower alpha for secondary lines.
constexpr Color text(float alpha = 1.0f) {
    return {0.95f, 0.95f, 0.95f, alpha};
}

}  // namespace client::theme
