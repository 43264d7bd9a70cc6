#pragma once

#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "engine/app/app.h"
#include "engine/render/render_plugin.h"
#include "engine/render/renderer.h"
#include "engine/transform/transform.h"
#include "engine/window/window.h"
#include "engine/window/window_plugin.h"

namespace engine::testing {

// A hidden window with a GL 3.3 core context and a renderer, shared by the tests of one suite.
class GlTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        WindowDesc desc;
        desc.title = "gl test";
        desc.width = 320;
        desc.height = 240;
        desc.visible = false;
        desc.present_mode = PresentMode::AutoNoVsync;
        std::string error;
        ASSERT_TRUE(open_window(window_, desc, error)) << error;
        ASSERT_TRUE(init_renderer(renderer_, error)) << error;
    }
    static void TearDownTestSuite() {
        renderer_ = Renderer{};  // its GL objects go while the window's context still exists
        window_ = Window{};
    }

    static inline Window window_;
    static inline Renderer renderer_;
};

// An app drawing through the ECS into a hidden window of the given size.
struct HiddenRenderApp {
    App app;

    explicit HiddenRenderApp(std::uint32_t width = 320, std::uint32_t height = 240) {
        WindowDesc desc;
        desc.width = width;
        desc.height = height;
        desc.visible = false;
        app.add_plugins(WindowPlugin{desc}, transform_plugin, render_plugin);
    }
};

}  // namespace engine::testing
