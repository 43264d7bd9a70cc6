#pragma once
// The font the UI tests measure and draw with.

#include "engine/ui/font.h"

namespace engine::testing {

inline constexpr const char* kTestFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Loaded once for the whole test program; its glyph atlas is shared by the tests.
inline ui::Font& test_font() {
    static ui::Font font = ui::load_font(kTestFontPath);
    return font;
}

}  // namespace engine::testing
