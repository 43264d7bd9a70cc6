#pragma once

#include <cstdint>
#include <string>
#include <variant>

#include "proto/types.h"

namespace client {

// One selectable entry of the game-info screen: a mob kind, a class by name, a building kind, or a model
// file by its index in the model browser's list.
struct InfoPick {
    struct Mob {
        game::MobKind kind;
        bool operator==(const Mob&) const = default;
    };
    struct Class {
        std::string name;
        bool operator==(const Class&) const = default;
    };
    struct Building {
        game::HouseKind kind;
        bool operator==(const Building&) const = default;
    };
    struct Model {
        uint64_t index;
        bool operator==(const Model&) const = default;
    };
    std::variant<Mob, Class, Building, Model> value;

    bool operator==(const InfoPick&) const = default;

    // The entry's caption: the mob's or building's name, the class name, or "model".
    std::string label() const;
};

}  // namespace client
