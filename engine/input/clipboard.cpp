/*
 * Hands text to SDL's clipboard, failing early when the video subsystem is not running.
 */
#include "engine/input/clipboard.h"

#include <SDL.h>

namespace engine {

bool write_clipboard(std::string_view text, std::string& error) {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        error = "no window system to hold the clipboard";
        return false;
    }
    // SDL needs a null-terminated string, which a string_view does not guarantee.
    const std::string copy(text);
    if (SDL_SetClipboardText(copy.c_str()) != 0) {
        error = SDL_GetError();
        return false;
    }
    return true;
}

}  // namespace engine
