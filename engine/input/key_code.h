#pragma once

#include <cstdint>
#include <string>

namespace engine {

// clang-format off
// A key by its place on the keyboard, whatever the layout prints on it.
enum class KeyCode : std::uint8_t {
    Unidentified,
    KeyA, KeyB, KeyC, KeyD, KeyE, KeyF, KeyG, KeyH, KeyI, KeyJ, KeyK, KeyL, KeyM,
    KeyN, KeyO, KeyP, KeyQ, KeyR, KeyS, KeyT, KeyU, KeyV, KeyW, KeyX, KeyY, KeyZ,
    Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
    Enter, Escape, Backspace, Tab, Space, Minus, Equal, BracketLeft, BracketRight, Backslash,
    Semicolon, Quote, Backquote, Comma, Period, Slash, CapsLock,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Insert, Delete, Home, End, PageUp, PageDown,
    ArrowRight, ArrowLeft, ArrowDown, ArrowUp,
    ShiftLeft, ShiftRight, ControlLeft, ControlRight, AltLeft, AltRight, SuperLeft, SuperRight,
    NumpadEnter,
};

// Keys whose logical meaning is not a character.
enum class NamedKey : std::uint8_t {
    Unidentified,
    Enter, Escape, Backspace, Tab, Space, Delete, Insert, Home, End, PageUp, PageDown,
    ArrowRight, ArrowLeft, ArrowDown, ArrowUp,
    Shift, Control, Alt, Super, CapsLock,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
};
// clang-format on

// A key by what it means in the current layout: a named key or the character it types.
struct LogicalKey {
    NamedKey named = NamedKey::Unidentified;
    std::string character;  // UTF-8; empty for named keys

    bool is_character() const { return !character.empty(); }
    friend bool operator==(const LogicalKey&, const LogicalKey&) = default;
};

enum class MouseButton : std::uint8_t { Left, Right, Middle, Back, Forward, Other };

}  // namespace engine
