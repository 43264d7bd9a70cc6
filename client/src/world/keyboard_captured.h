#pragma once

namespace client {

// True while a text field of the HUD owns the keyboard (the chat input or another focused field): the
// movement keys and hot keys then type instead. Written by the HUD only.
struct KeyboardCaptured {
    bool value = false;
};

}  // namespace client
