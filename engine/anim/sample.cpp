#include "engine/anim/sample.h"

#include <algorithm>
#include <cstddef>
#include <iterator>

#include <glm/gtc/quaternion.hpp>

namespace engine {

namespace {

std::size_t values_per_key(Interpolation interpolation) {
    return interpolation == Interpolation::CubicSpline ? 3 : 1;
}

// Cubic-spline keys are stored as in-tangent, value, out-tangent.
glm::vec4 key_value(const AnimationCurve& curve, std::size_t key) {
    const std::size_t stride = values_per_key(curve.interpolation);
    return curve.values[key * stride + (stride == 3 ? 1 : 0)];
}

glm::quat to_quat(glm::vec4 v) {
    return glm::quat(v.w, v.x, v.y, v.z);
}
glm::vec4 to_vec4(glm::quat q) {
    return glm::vec4(q.x, q.y, q.z, q.w);
}

glm::vec4 normalized_rotation(glm::vec4 v) {
    return to_vec4(glm::normalize(to_quat(v)));
}

glm::vec4 slerp_short_way(glm::vec4 from, glm::vec4 to, float t) {
    glm::quat a = to_quat(from);
    glm::quat b = to_quat(to);
    // q and -q are the same rotation; flipping one of them keeps the turn under half a circle.
    if (glm::dot(a, b) < 0.0f) b = -b;
    return to_vec4(glm::normalize(glm::slerp(a, b, t)));
}

// Hermite spline between keys k and k + 1, with tangents scaled by the segment length.
glm::vec4 cubic_spline(const AnimationCurve& curve, std::size_t k, float t, float segment) {
    const glm::vec4 v0 = curve.values[3 * k + 1];
    const glm::vec4 out0 = curve.values[3 * k + 2];
    const glm::vec4 in1 = curve.values[3 * (k + 1)];
    const glm::vec4 v1 = curve.values[3 * (k + 1) + 1];
    const float t2 = t * t;
    const float t3 = t2 * t;
    return (2.0f * t3 - 3.0f * t2 + 1.0f) * v0 + segment * (t3 - 2.0f * t2 + t) * out0 +
           (-2.0f * t3 + 3.0f * t2) * v1 + segment * (t3 - t2) * in1;
}

}  // namespace

std::optional<glm::vec4> sample_curve(const AnimationCurve& curve, float time) {
    const std::size_t keys = curve.times.size();
    if (keys == 0 || curve.values.size() != keys * values_per_key(curve.interpolation)) return std::nullopt;
    const bool rotation = curve.property == AnimatedProperty::Rotation;
    const auto finish = [rotation](glm::vec4 v) { return rotation ? normalized_rotation(v) : v; };

    // Written so that a NaN time also lands on the first key.
    if (!(time > curve.times.front())) return finish(key_value(curve, 0));
    if (time >= curve.times.back()) return finish(key_value(curve, keys - 1));

    // With ascending times, times[k] <= time < times[k + 1]. Keys out of order (a broken file) must still
    // never index outside the curve or divide by an empty segment.
    const auto next = std::upper_bound(curve.times.begin(), curve.times.end(), time);
    if (next == curve.times.begin() || next == curve.times.end()) return finish(key_value(curve, 0));
    const std::size_t k = static_cast<std::size_t>(std::distance(curve.times.begin(), next)) - 1;
    const float segment = curve.times[k + 1] - curve.times[k];
    if (!(segment > 0.0f)) return finish(key_value(curve, k));
    const float t = (time - curve.times[k]) / segment;

    switch (curve.interpolation) {
        case Interpolation::Step:
            return finish(key_value(curve, k));
        case Interpolation::Linear: {
            const glm::vec4 a = key_value(curve, k);
            const glm::vec4 b = key_value(curve, k + 1);
            return rotation ? slerp_short_way(a, b, t) : a + (b - a) * t;
        }
        case Interpolation::CubicSpline:
            return finish(cubic_spline(curve, k, t, segment));
    }
    return std::nullopt;
}

}  // namespace engine
