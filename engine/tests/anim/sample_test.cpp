/*
 * Samples hand-made curves at chosen times and compares the result with values worked out by hand.
 * The helpers build curves, test vectors and quaternions in the vec4 form that curves store.
 * Vector curves are compared by component, rotations by the turn they stand for, since a
 * quaternion and its negative are equal in that sense. The last tests feed in curves with one key,
 * with missing values and with disordered times.
 */
#include "engine/anim/sample.h"

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

namespace engine {
namespace {

constexpr float EPS = 1e-5f;

// Sets no target name, as sampling does not need one. Cubic curves take three values per key, in
// the order in-tangent, value, out-tangent.
AnimationCurve curve(AnimatedProperty property, Interpolation interpolation, std::vector<float> times,
                     std::vector<glm::vec4> values) {
    AnimationCurve c;
    c.property = property;
    c.interpolation = interpolation;
    c.times = std::move(times);
    c.values = std::move(values);
    return c;
}

// The components differ, so a swapped or dropped one is noticed. They are all multiples of x, so
// blending v(10) and v(20) halfway gives exactly v(15).
glm::vec4 v(float x) {
    return glm::vec4(x, 2.0f * x, -x, 0.0f);
}

glm::vec4 quat_xyzw(float angle, glm::vec3 axis) {
    const glm::quat q = glm::angleAxis(angle, axis);
    // Written out by component because the order x, y, z, w is what the curves store, whereas the
    // glm::quat constructor takes w first by default.
    return glm::vec4(q.x, q.y, q.z, q.w);
}

// Quaternions q and -q are the same rotation.
void expect_same_rotation(glm::vec4 actual, glm::vec4 expected) {
    // For unit quaternions the dot product is the cosine of half the angle between the rotations,
    // so its absolute value is 1 when they agree. A tolerance of 1e-5 allows an error of about
    // half a degree.
    const float d = std::abs(glm::dot(actual, expected));
    EXPECT_NEAR(d, 1.0f, 1e-5f) << "actual (" << actual.x << ", " << actual.y << ", " << actual.z << ", "
                                << actual.w << ")";
}

void expect_vec4_near(glm::vec4 actual, glm::vec4 expected) {
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(actual[i], expected[i], EPS) << "component " << i;
}

struct VectorCase {
    std::string name;
    Interpolation interpolation;
    float time;
    glm::vec4 expected;
};

// Keys at 1 s (value 10) and 3 s (value 20) and 4 s (value 40). The cubic curve has zero tangents, so
// its midpoints match the linear ones but its quarter points bend towards the nearer key.
TEST(SampleCurve, VectorCurvesAtKeysBetweenKeysAndOutsideTheRange) {
    // At 1.5 s the segment from 1 to 3 s is a quarter done. Linear gives 10 + 0.25 * 10 = 12.5;
    // the cubic weight is 0.25 * 0.25 * (3 - 2 * 0.25) = 0.15625, which gives 11.5625.
    const std::vector<VectorCase> cases = {
        {"step before first", Interpolation::Step, 0.0f, v(10)},
        {"step at first", Interpolation::Step, 1.0f, v(10)},
        {"step between", Interpolation::Step, 2.9f, v(10)},
        {"step at middle key", Interpolation::Step, 3.0f, v(20)},
        {"step at last", Interpolation::Step, 4.0f, v(40)},
        {"step after last", Interpolation::Step, 9.0f, v(40)},
        {"linear before first", Interpolation::Linear, -5.0f, v(10)},
        {"linear at first", Interpolation::Linear, 1.0f, v(10)},
        {"linear quarter", Interpolation::Linear, 1.5f, v(12.5f)},
        {"linear at middle key", Interpolation::Linear, 3.0f, v(20)},
        {"linear second segment", Interpolation::Linear, 3.5f, v(30)},
        {"linear after last", Interpolation::Linear, 100.0f, v(40)},
        {"cubic before first", Interpolation::CubicSpline, 0.5f, v(10)},
        {"cubic at first", Interpolation::CubicSpline, 1.0f, v(10)},
        {"cubic quarter", Interpolation::CubicSpline, 1.5f, v(11.5625f)},
        {"cubic midpoint", Interpolation::CubicSpline, 2.0f, v(15)},
        {"cubic at middle key", Interpolation::CubicSpline, 3.0f, v(20)},
        {"cubic after last", Interpolation::CubicSpline, 4.5f, v(40)},
    };
    // The segments last 2 s and 1 s, so using the wrong length for a segment would shift the
    // results between keys.
    const std::vector<float> times = {1.0f, 3.0f, 4.0f};
    const std::vector<glm::vec4> keys = {v(10), v(20), v(40)};
    std::vector<glm::vec4> cubic_values;
    for (const glm::vec4& key : keys) {
        // In-tangent and out-tangent of 0; distinct garbage would be read if the layout were wrong.
        cubic_values.insert(cubic_values.end(), {glm::vec4(0.0f), key, glm::vec4(0.0f)});
    }
    for (const VectorCase& c : cases) {
        SCOPED_TRACE(c.name);
        const bool cubic = c.interpolation == Interpolation::CubicSpline;
        const AnimationCurve translation =
            curve(AnimatedProperty::Translation, c.interpolation, times, cubic ? cubic_values : keys);
        const std::optional<glm::vec4> got = sample_curve(translation, c.time);
        // Stops the test before an empty optional is dereferenced below.
        ASSERT_TRUE(got.has_value());
        expect_vec4_near(*got, c.expected);
    }
}

TEST(SampleCurve, CubicTangentsAreScaledByTheSegmentLength) {
    // Segment of 2 s from 0 to 0 with an out-tangent of 1: p(s) = 2 (s^3 - 2 s^2 + s), 0.25 at s = 0.5.
    // The next key's in-tangent of 4 adds 2 * 4 (s^3 - s^2) = -1 at s = 0.5.
    const AnimationCurve c = curve(AnimatedProperty::Scale, Interpolation::CubicSpline, {0.0f, 2.0f},
                                   {glm::vec4(9.0f), glm::vec4(0.0f), glm::vec4(1.0f),  //
                                    glm::vec4(4.0f), glm::vec4(0.0f), glm::vec4(9.0f)});
    // Time 1 is s = 0.5, and the sum is -0.75. The nines are the first key's in-tangent and the
    // last key's out-tangent, which belong to no segment; if either were read, the result would be
    // off.
    expect_vec4_near(*sample_curve(c, 1.0f), glm::vec4(0.25f - 1.0f));
}

TEST(SampleCurve, RotationsSlerpTheShortWayAcrossASignFlip) {
    const glm::vec3 up(0.0f, 1.0f, 0.0f);
    // The dot product of start and end is about 0.71, and with -end it is about -0.71. Blending
    // towards -end without a sign change would take the long way round and pass 135 degrees in the
    // opposite direction at the middle.
    const glm::vec4 start = quat_xyzw(0.0f, up);
    const glm::vec4 end = quat_xyzw(glm::radians(90.0f), up);
    struct Case {
        std::string name;
        glm::vec4 second_key;
    };
    // The same end rotation stored with either sign must give the same 45 degree halfway pose.
    for (const Case& c : {Case{"same sign", end}, Case{"flipped sign", -end}}) {
        SCOPED_TRACE(c.name);
        const AnimationCurve rot =
            curve(AnimatedProperty::Rotation, Interpolation::Linear, {0.0f, 1.0f}, {start, c.second_key});
        expect_same_rotation(*sample_curve(rot, 0.5f), quat_xyzw(glm::radians(45.0f), up));
        // The quarter point tells a slerp from a normalised linear blend, which agree at the
        // middle: the blend would give about 21.6 degrees here, outside the tolerance.
        expect_same_rotation(*sample_curve(rot, 0.25f), quat_xyzw(glm::radians(22.5f), up));
        expect_same_rotation(*sample_curve(rot, -1.0f), start);
        expect_same_rotation(*sample_curve(rot, 1.0f), end);
        expect_same_rotation(*sample_curve(rot, 2.0f), end);
    }
}

TEST(SampleCurve, RotationStepAndCubicGiveUnitQuaternions) {
    const glm::vec3 axis(1.0f, 0.0f, 0.0f);
    const glm::vec4 a = quat_xyzw(0.0f, axis);
    const glm::vec4 b = quat_xyzw(glm::radians(120.0f), axis);
    const AnimationCurve step = curve(AnimatedProperty::Rotation, Interpolation::Step, {0.0f, 1.0f}, {a, b});
    // A step holds the earlier key right up to the next one, and takes the new value at the key's
    // exact time.
    expect_same_rotation(*sample_curve(step, 0.99f), a);
    expect_same_rotation(*sample_curve(step, 1.0f), b);

    const glm::vec4 zero(0.0f);
    const AnimationCurve cubic = curve(AnimatedProperty::Rotation, Interpolation::CubicSpline, {0.0f, 1.0f},
                                       {zero, a, zero, zero, b, zero});
    const glm::vec4 mid = *sample_curve(cubic, 0.5f);
    // The plain average of the two quaternions has a length of about 0.87, so this fails if the
    // result is not normalised.
    EXPECT_NEAR(glm::length(mid), 1.0f, EPS);
    // Midway with zero tangents is the normalised average, a 60 degree turn.
    expect_same_rotation(mid, quat_xyzw(glm::radians(60.0f), axis));
    // Past the end the last key's value must come back, not the zero tangent stored after it.
    expect_same_rotation(*sample_curve(cubic, 5.0f), b);
}

TEST(SampleCurve, SingleKeyHoldsEverywhere) {
    const AnimationCurve c = curve(AnimatedProperty::Translation, Interpolation::Linear, {0.5f}, {v(3)});
    // One key forms no segment, so times before, at and after it must all give its value.
    for (float t : {-1.0f, 0.5f, 7.0f}) expect_vec4_near(*sample_curve(c, t), v(3));
}

TEST(SampleCurve, MalformedCurvesAreRefusedOrReadSafely) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A curve without keys has no value to hold, so the result is empty.
    EXPECT_FALSE(sample_curve(curve(AnimatedProperty::Translation, Interpolation::Linear, {}, {}), 0.0f));
    // Two times but one value: the second key would have nothing to read.
    EXPECT_FALSE(sample_curve(
        curve(AnimatedProperty::Translation, Interpolation::Linear, {0.0f, 1.0f}, {v(1)}), 0.5f));
    // Cubic splines need three values per key.
    EXPECT_FALSE(sample_curve(
        curve(AnimatedProperty::Scale, Interpolation::CubicSpline, {0.0f, 1.0f}, {v(1), v(2)}), 0.5f));

    const AnimationCurve good =
        curve(AnimatedProperty::Translation, Interpolation::Linear, {0.0f, 1.0f}, {v(1), v(2)});
    // NaN compares false with everything, so a search through the times cannot place it; the first
    // key's value is the expected answer.
    expect_vec4_near(*sample_curve(good, nan), v(1));

    // Keys out of order or repeated still answer one of the stored values, never read past the end.
    const AnimationCurve shuffled = curve(AnimatedProperty::Translation, Interpolation::Linear,
                                          {0.0f, 3.0f, 1.0f, 1.0f, 4.0f}, {v(0), v(3), v(1), v(1), v(4)});
    // The vectors are large enough for every key here, so a value must come back even though the
    // times go backwards and the repeated 1.0 makes a segment of zero length. Which value it is
    // stays open.
    for (float t : {0.5f, 1.0f, 2.0f, 3.5f}) EXPECT_TRUE(sample_curve(shuffled, t).has_value()) << t;
}

}  // namespace
}  // namespace engine
