#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace client {

enum class VendorTab : uint8_t { Buy, Sell };

inline constexpr uint8_t VENDOR_NOTHING_BUILT = 2;

// The vendor tab the player chose, and what the container windows were last built from.
struct VendorUi {
    std::optional<std::string> built_npc;
    uint64_t built_shop_rev = 0;
    uint64_t built_corpse_rev = 0;
    uint64_t built_house_chest_rev = 0;
    VendorTab tab = VendorTab::Buy;
    uint8_t built_tab = VENDOR_NOTHING_BUILT;  // the tab the Vendor content was built with
};

}  // namespace client
