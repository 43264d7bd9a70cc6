#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include <glm/vec2.hpp>

struct SDL_Window;

namespace engine {

enum class WindowMode : std::uint8_t {
    Windowed,
    BorderlessFullscreen,  // covers the monitor the window is on
};

enum class PresentMode : std::uint8_t { AutoVsync, AutoNoVsync };

struct WindowDesc {
    std::string title = "engine";
    std::uint32_t width = 1920;  // physical pixels
    std::uint32_t height = 1080;
    float scale_factor = 1.0f;  // physical pixels per logical pixel
    WindowMode mode = WindowMode::Windowed;
    PresentMode present_mode = PresentMode::AutoVsync;
    bool visible = true;
};

// The primary window with its GL 3.3 core context (current on the thread that opened it). It owns both:
// they close with it, so whatever holds GL objects of the context must be freed first.
struct Window {
    WindowDesc desc;
    SDL_Window* handle = nullptr;
    void* gl_context = nullptr;

    Window() = default;
    Window(Window&& other) noexcept;
    Window& operator=(Window&& other) noexcept;
    ~Window();
};

// False with a message when SDL, the window or the GL context cannot be created.
bool open_window(Window& window, const WindowDesc& desc, std::string& error);
// Closes the window early; nothing for a window that is not open.
void close_window(Window& window);

// Both take effect at once on an open window and are remembered in `desc`.
bool set_window_mode(Window& window, WindowMode mode, std::string& error);
bool set_present_mode(Window& window, PresentMode mode, std::string& error);

// Size of the drawable area in physical pixels.
glm::uvec2 physical_size(const Window& window);
inline float scale_factor(const Window& window) {
    return window.desc.scale_factor;
}

void present(Window& window);

}  // namespace engine
