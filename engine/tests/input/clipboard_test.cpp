/*
 * Checks write_clipboard with and without SDL's video subsystem: the first test needs it to be
 * down, the second starts it and shuts it down again.
 */
#include "engine/input/clipboard.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(Clipboard, without_a_window_system_gives_an_error_text) {
    ASSERT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
    std::string error;
    EXPECT_FALSE(write_clipboard("x", error));
    EXPECT_FALSE(error.empty());
}

TEST(Clipboard, written_text_can_be_read_back) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    std::string error;
    EXPECT_TRUE(write_clipboard("grip: 0.1, 0.2", error)) << error;
    char* back = SDL_GetClipboardText();
    EXPECT_STREQ(back, "grip: 0.1, 0.2");
    // SDL hands over ownership of the returned text, so the caller must free it.
    SDL_free(back);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
}  // namespace engine
