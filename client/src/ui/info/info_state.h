#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "ui/info/info_pick.h"

namespace client {

// What the content panel was built for; the panel is rebuilt when any part differs.
struct InfoSignature {
    uint8_t tab = 0;
    std::optional<InfoPick> selected;
    bool stage_ready = false;  // the stage had its image
    std::string filter;        // the lower-cased model filter
    bool operator==(const InfoSignature&) const = default;
};

// The game-info screen's state; the tab, the entry and the turn survive leaving the screen.
struct InfoState {
    uint8_t tab = 0;
    std::optional<InfoPick> selected;
    float yaw = 0.0f;  // turn of the shown mob, hero or building, radians
    std::optional<InfoSignature> built;
};

}  // namespace client
