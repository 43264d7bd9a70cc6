#pragma once

#include <optional>

#include <glm/vec4.hpp>

#include "engine/asset_data/animation_clip.h"

namespace engine {

// The value of a curve at `time` seconds. Before the first key it holds the first value, after the last
// key the last one. Rotations come out as unit quaternions (x, y, z, w), interpolated the short way
// round. None for a curve without keys or whose value count does not match its key count (one value
// per key, three for cubic splines), so malformed file data is never read past its end.
std::optional<glm::vec4> sample_curve(const AnimationCurve& curve, float time);

}  // namespace engine
