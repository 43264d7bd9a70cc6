#pragma once

#include <string>

#include <gtest/gtest.h>

#include "engine/render/renderer.h"
#include "engine/window/window.h"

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
        shutdown_renderer(renderer_);
        close_window(window_);
    }

    static inline Window window_;
    static inline Renderer renderer_;
};

}  // namespace engine::testing
