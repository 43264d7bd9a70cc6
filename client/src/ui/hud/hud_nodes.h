#pragma once
// The components by which the HUD's systems find the nodes the HUD assembly builds. The plates, the gather
// bar and the action bar declare theirs beside their systems.

#include <cstdint>
#include <string>

namespace client {

struct HudRoot {};          // the full-screen root of the HUD
struct WorldLabelLayer {};  // the full-screen layer of the floating name labels, below the rest

// The chat: its panel, the scrolling log, the scrollbar's track and thumb, the input bar and its text.
struct ChatBox {};
struct ChatLogText {};
struct ChatScrollTrack {};
struct ChatScrollThumb {};
struct ChatBar {};
struct ChatInputText {};

struct HeldItemVisual {};  // the icon of the item in hand, following the pointer
struct FpsText {};         // the frame-rate overlay
struct TooltipRoot {};     // the tooltip box
struct TooltipBox {};      // the tooltip's text

// The tool buttons at the top right: "Tune", and "Admin", shown to administrators only.
struct TuningOpenButton {};
struct AdminOpenButton {};

// The asset path of the image a node shows; the node's image is loaded from it once.
struct IconPath {
    std::string path;
};

// The role of a round HUD button.
enum class CircleButton : uint8_t {
    Backpack = 0,  // the Inventory window
    Chest = 1,     // the Player window
};

// A fixed text the node shows as its tooltip while hovered.
struct TooltipText {
    std::string text;
};

}  // namespace client
