#pragma once
// The texts of a transform (translation, Euler rotation, uniform scale): how the tools show it and the
// source form they copy it in, the form of the built-in grip tables.

#include <string>

#include <glm/vec3.hpp>

namespace client {

// A value with its sign always shown and two decimals: +0.10, -0.05, +1.25.
std::string signed_value(float value);

// "T=(x,y,z)\nR=(x,y,z)\nS=s": the six T and R numbers signed with two decimals, the scale unsigned.
std::string transform_readout(const glm::vec3& t, const glm::vec3& r, float s);

// A number as source text: three decimals, a minus sign only when negative: 0.010f, -1.550f.
std::string source_number(float value);

// "{x, y, z}" of source numbers.
std::string vector_literal(const glm::vec3& v);

// A grip as a literal of the grip tables: "{{tx, ty, tz}, {rx, ry, rz}, s}".
std::string grip_literal(const glm::vec3& t, const glm::vec3& r, float s);

}  // namespace client
