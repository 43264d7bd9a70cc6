#pragma once

#include <cstdint>

namespace client {

inline constexpr uint8_t ADMIN_NOTHING_BUILT = 255;

// The admin window's tabs: 0 weapon grip, 1 shield grip, 2 dagger grip, 3 coin cheat.
struct AdminState {
    uint8_t tab = 0;                      // the selected tab
    uint8_t built = ADMIN_NOTHING_BUILT;  // the tab the open window's content was built for
};

}  // namespace client
