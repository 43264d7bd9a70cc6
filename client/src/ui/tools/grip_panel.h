#pragma once
// The body both grip windows (Tune and Admin) show for one grip: seven rows of a caption, "-", the value
// and "+", the readout, and the "Reset" / "Copy" row; and the edit one press makes.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/app/app.h"
#include "world/grips.h"

namespace client {

inline constexpr uint8_t GRIP_AXIS_COUNT = 7;
inline constexpr float GRIP_MIN_SCALE = 0.05f;
inline constexpr std::array<std::string_view, GRIP_AXIS_COUNT> GRIP_AXIS_CAPTIONS{
    "Move X", "Move Y", "Move Z", "Rot X", "Rot Y", "Rot Z", "Scale"};

// 0.01 for a translation axis, 0.05 for a rotation (radians) or the scale.
float grip_step(uint8_t axis);

// The component an axis names: t.x, t.y, t.z, r.x, r.y, r.z, s (r.y for anything beyond).
float grip_component(const Grip& grip, uint8_t axis);

// Adds delta to the axis's component; the scale never drops below 0.05 (nor becomes a non-number).
void nudge_grip(Grip& grip, uint8_t axis, float delta);

// The readout of the whole grip.
std::string grip_readout(const Grip& grip);

// Adds a role to a freshly spawned node of a row: a nudge button of (axis, delta) or a value text.
using NudgeRole = std::function<void(engine::EntityCommands&, uint8_t axis, float delta)>;
using LabelRole = std::function<void(engine::EntityCommands&, uint8_t axis)>;

// The seven rows, in axis order.
void spawn_grip_rows(engine::EntityCommands& content, const Grip& grip, const NudgeRole& nudge,
                     const LabelRole& label);

// The "Reset" and "Copy" buttons; gives the two so the caller adds their roles.
struct ResetCopy {
    engine::EntityCommands reset;
    engine::EntityCommands copy;
};
ResetCopy spawn_reset_copy_row(engine::EntityCommands& content);

// A window button showing a caption: a tab, padded 12 x 5 (10 x 4 when small), rounded 4.
engine::EntityCommands spawn_window_button(engine::EntityCommands& parent, std::string_view caption, bool accent,
                                           bool small);

}  // namespace client
