#pragma once

namespace asset_gen {

// Turns in radians, as the shapes and patterns use them.
inline constexpr float kHalfPi = 1.5707964F;
inline constexpr float kTau = 6.2831853F;

}  // namespace asset_gen
