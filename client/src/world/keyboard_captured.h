#pragma once

namespace client {

// A text input owns the keyboard: the movement keys and the HUD's hot keys leave it alone while set.
struct KeyboardCaptured {
    bool value = false;
};

}  // namespace client
