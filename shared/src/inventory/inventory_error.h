#pragma once

#include <cstdint>
#include <string>
#include <variant>

namespace game {

// Why a stack rule failed.
struct InventoryError {
    // The name is not in the item table.
    struct UnknownItem {
        std::string name;
        bool operator==(const UnknownItem&) const = default;
    };
    // The inventory had no room for `remaining` of the item; what fitted stays placed.
    struct NoSpace {
        std::string name;
        int32_t remaining = 0;
        bool operator==(const NoSpace&) const = default;
    };

    std::variant<UnknownItem, NoSpace> value;

    bool operator==(const InventoryError&) const = default;
};

}  // namespace game
