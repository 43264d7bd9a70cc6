#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace client {

// The switchboard of open windows and overlays: a window exists while its field says so.
struct HudFlags {
    std::optional<std::string> vendor{};                       // NPC id of the open Vendor window
    std::optional<uint32_t> corpse{};                          // corpse of the open Corpse window
    std::optional<std::pair<int32_t, int32_t>> house_chest{};  // house tile of the open House Chest window
    bool inventory_open = false;
    bool player_open = false;
    bool chest_open = false;
    bool pause_open = false;
    bool chat_open = false;
    bool admin_open = false;
    bool tune_open = false;
    bool pw_change_open = false;
    bool demolish_open = false;

    bool operator==(const HudFlags&) const = default;
};

}  // namespace client
