/*
 * Owns an SDL window together with its OpenGL context and controls how it is shown. A non-null
 * handle means the window is open, and then the context and one reference on SDL's video subsystem
 * are held as well. Opening acquires the three in order, undoing the earlier steps on failure, and
 * closing releases them in reverse. Moving a Window hands over that ownership, while the other
 * functions tolerate a closed window.
 */
#include "engine/window/window.h"

#include <SDL.h>
#include <fmt/format.h>

#include "engine/log/log.h"

namespace engine {

namespace {

// Returns false so callers can write `return fail(...)`. Call it before any cleanup, since further
// SDL calls may replace the error text it reads.
bool fail(std::string& error, const char* what) {
    error = fmt::format("{}: {}", what, SDL_GetError());
    return false;
}

}  // namespace

// Nulling the source's handle turns its later close_window into a no-op, so the SDL objects are
// released once.
Window::Window(Window&& other) noexcept
    : desc(std::move(other.desc)),
      handle(std::exchange(other.handle, nullptr)),
      gl_context(std::exchange(other.gl_context, nullptr)) {}

Window& Window::operator=(Window&& other) noexcept {
    // Without this test, self-assignment would close the very window it is meant to keep.
    if (this != &other) {
        close_window(*this);
        desc = std::move(other.desc);
        handle = std::exchange(other.handle, nullptr);
        gl_context = std::exchange(other.gl_context, nullptr);
    }
    return *this;
}

Window::~Window() {
    close_window(*this);
}

bool open_window(Window& window, const WindowDesc& desc, std::string& error) {
    // SDL counts these calls, so each success needs one SDL_QuitSubSystem: on the failure paths
    // below or later in close_window.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail(error, "cannot start the video subsystem");
    // SDL reads these attributes when the window and context are created, so they must be set
    // first.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);

    Uint32 flags = SDL_WINDOW_OPENGL | (desc.visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN);
    if (desc.mode == WindowMode::BorderlessFullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_Window* handle = SDL_CreateWindow(desc.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          static_cast<int>(desc.width), static_cast<int>(desc.height), flags);
    if (!handle) {
        fail(error, "cannot open the window");
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    SDL_GLContext context = SDL_GL_CreateContext(handle);
    if (!context) {
        fail(error, "cannot create an OpenGL 3.3 core context");
        SDL_DestroyWindow(handle);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    // The old window is closed only once the new one is complete, so a failed open leaves `window`
    // untouched. On a reopen the subsystem count goes from 2 back to 1 here, which keeps video
    // running for the new window.
    close_window(window);
    window.desc = desc;
    window.handle = handle;
    window.gl_context = context;
    std::string ignored;
    set_present_mode(window, desc.present_mode, ignored);  // a driver without swap control keeps its default
    return true;
}

void close_window(Window& window) {
    if (!window.handle) return;
    SDL_GL_DeleteContext(window.gl_context);
    SDL_DestroyWindow(window.handle);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    window.handle = nullptr;
    window.gl_context = nullptr;
    log::debug("engine::window", "window closed");
}

bool set_window_mode(Window& window, WindowMode mode, std::string& error) {
    // Stored first, so with no open window the call just records the mode and succeeds.
    window.desc.mode = mode;
    if (!window.handle) return true;
    const Uint32 flag = mode == WindowMode::BorderlessFullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0;
    if (SDL_SetWindowFullscreen(window.handle, flag) != 0)
        return fail(error, "cannot change the window mode");
    // Going back to windowed mode asks for the size held in desc, which fullscreen leaves
    // unchanged.
    if (mode == WindowMode::Windowed) {
        SDL_SetWindowSize(window.handle, static_cast<int>(window.desc.width),
                          static_cast<int>(window.desc.height));
    }
    return true;
}

bool set_present_mode(Window& window, PresentMode mode, std::string& error) {
    window.desc.present_mode = mode;
    if (!window.handle) return true;
    if (mode == PresentMode::AutoNoVsync) {
        if (SDL_GL_SetSwapInterval(0) != 0) return fail(error, "cannot turn vsync off");
        return true;
    }
    // Adaptive vsync first, plain vsync where the driver lacks it.
    if (SDL_GL_SetSwapInterval(-1) != 0 && SDL_GL_SetSwapInterval(1) != 0) {
        return fail(error, "cannot turn vsync on");
    }
    return true;
}

glm::uvec2 physical_size(const Window& window) {
    if (!window.handle) return {0, 0};
    int w = 0;
    int h = 0;
    // Gives the size in pixels, the unit GL viewports and readbacks use, rather than in window
    // coordinates.
    SDL_GL_GetDrawableSize(window.handle, &w, &h);
    return {static_cast<unsigned>(w), static_cast<unsigned>(h)};
}

void present(Window& window) {
    if (window.handle) SDL_GL_SwapWindow(window.handle);
}

}  // namespace engine
