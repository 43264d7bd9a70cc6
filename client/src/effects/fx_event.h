#pragma once

#include <cstdint>
#include <string>
#include <variant>

#include "proto/types.h"

namespace client {

// Declared outside FxEvent so that they are complete (and default-constructible) where the variant is.
namespace fx_variants {
struct Attack {
    game::TargetType attacker_type = game::TargetType::None;
    std::string attacker_id;
    game::Vec2 attacker_pos;
    game::Vec2 target_pos;
    int32_t damage = 0;
    bool operator==(const Attack&) const = default;
};
struct Heal {
    game::Vec2 target_pos;
    int32_t amount = 0;
    bool operator==(const Heal&) const = default;
};
struct Xp {
    game::Vec2 target_pos;
    int32_t amount = 0;
    bool operator==(const Xp&) const = default;
};
}  // namespace fx_variants

// A request for a combat effect. Positions are map positions (x column, y row).
struct FxEvent {
    using Attack = fx_variants::Attack;
    using Heal = fx_variants::Heal;
    using Xp = fx_variants::Xp;

    std::variant<Attack, Heal, Xp> value;

    bool operator==(const FxEvent&) const = default;
};

}  // namespace client
