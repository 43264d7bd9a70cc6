/*
 * Installs the UI in the app and issues its GL drawing. Building loads the font, stores the UI
 * state and the GL state as separate resources, and schedules the systems that pass the tree from
 * input through layout to draw data. Each frame the render system takes that finished draw data
 * and paints it, creating its GL objects the first time a window with a context is there.
 */
#include "engine/ui/ui_plugin.h"

#include <exception>

#include "engine/app/app.h"
#include "engine/log/log.h"
#include "engine/render/render_plugin.h"
#include "engine/ui/gl_pass.h"
#include "engine/ui/mirror.h"
#include "engine/ui/ui_context.h"
#include "engine/ui/ui_systems.h"
#include "engine/window/window.h"

namespace engine::ui {
namespace {

// The GL objects of the pass, made on first use (the context exists only once the window is open). It is
// inserted after the renderer and the window, so the world frees it before them.
struct UiGlState {
    UiGlPass pass;
    bool tried = false;
};

}  // namespace

void UiPlugin::build(App& app) const {
    UiContext context;
    // A font that fails to load does not stop the app: `font` stays null, which the layout and
    // render systems both check for.
    try {
        context.font = std::make_unique<Font>(load_font(font_path));
    } catch (const std::exception& e) {
        log::error("engine::ui", "{}; texts will not be shown", e.what());
    }
    app.insert_resource(std::move(context));
    app.insert_resource(UiGlState{});
    app.add_systems(Schedule::PreUpdate, system<ui_interaction_system>());
    app.add_systems(Schedule::PostUpdate, chain(system<ui_mirror_system>(), system<ui_layout_system>()));
    app.add_systems(Schedule::Last,
                    chain(system<ui_draw_system>(), system<ui_render_system>().after(render_system)));
}

void ui_render_system(World& world) {
    const Window* window = world.get_resource<Window>();
    if (!window || !window->gl_context) return;
    UiGlState& gl = world.resource_mut<UiGlState>();
    if (!gl.tried) {
        // Set before the attempt, so a shader failure is logged once instead of every frame.
        gl.tried = true;
        std::string error;
        if (!init_ui_gl_pass(gl.pass, error)) log::error("engine::ui", "UI shaders failed: {}", error);
    }
    if (gl.pass.gl.program == 0) return;
    UiContext& ui = world.resource_mut<UiContext>();
    RenderContext* render = world.get_resource_mut<RenderContext>();
    const Assets<Image>* images = world.get_resource<Assets<Image>>();
    // Captures plain pointers into the world's resources, so it must not outlive this call. An
    // empty result means there is no texture to draw for that id.
    const UiTextureResolver resolve = [render, images](std::uint64_t id) -> std::optional<UiTexture> {
        if (!render || !images) return std::nullopt;
        const std::optional<ImageTexture> texture = image_texture(*render, *images, AssetId{id});
        if (!texture) return std::nullopt;
        return UiTexture{texture->gl_name, texture->srgb, texture->bottom_up};
    };
    draw_ui(gl.pass, ui.draw, ui.font ? &ui.font->atlas : nullptr, 0, physical_size(*window), resolve);
}

}  // namespace engine::ui
