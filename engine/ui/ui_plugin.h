#pragma once
// The UI plug-in: node entities mirrored into the retained tree, laid out, made interactive and painted
// over the frame.
//   PreUpdate:  ui_interaction_system (pointer states from this frame's input and the last layout)
//   PostUpdate: ui_mirror_system, then ui_layout_system (ComputedNode)
//   Last:       ui_draw_system (draw lists), then ui_render_system (the GL pass, when there is a window),
//               after the renderer's render_system so the UI lands on top of the 3D image.
// Images are looked up through the renderer (image_texture), which uploads what UiImage nodes show; an
// image still loading draws nothing. Add it after WindowPlugin and render_plugin: the world frees
// resources in the reverse order of their insertion, so the UI pass goes before the renderer and both
// before the window and its GL context.

#include <filesystem>

#include "engine/ecs/world.h"

namespace engine {
class App;
}

namespace engine::ui {

struct UiPlugin {
    std::filesystem::path font_path;  // the default font, e.g. the asset folder's fonts/DejaVuSans.ttf
    void build(App& app) const;
};

void ui_render_system(World& world);

}  // namespace engine::ui
