#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

namespace engine {

enum class Interpolation : std::uint8_t { Step, Linear, CubicSpline };
enum class AnimatedProperty : std::uint8_t { Translation, Rotation, Scale };

// Key frames of one property of one node. Vectors use xyz; rotations are quaternions as (x, y, z, w).
// Cubic splines store three values per key: in-tangent, value, out-tangent.
struct AnimationCurve {
    std::uint32_t target_node = 0;  // node index within the file
    std::string target_name;        // that node's name
    AnimatedProperty property = AnimatedProperty::Translation;
    Interpolation interpolation = Interpolation::Linear;
    std::vector<float> times;  // seconds, ascending
    std::vector<glm::vec4> values;
};

struct AnimationClip {
    std::string name;
    float duration = 0.0f;  // the last key time of all curves
    std::vector<AnimationCurve> curves;
};

}  // namespace engine
