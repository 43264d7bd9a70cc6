/*
 * Formats transforms as text, either for display with two decimals or as C++ source with three.
 * The literal functions build on source_number, so number style is decided in one place.
 */
#include "ui/tools/grip_text.h"

#include <fmt/format.h>

namespace client {

std::string signed_value(float value) {
    return fmt::format("{:+.2f}", value);
}

std::string transform_readout(const glm::vec3& t, const glm::vec3& r, float s) {
    return fmt::format("T=({:+.2f},{:+.2f},{:+.2f})\nR=({:+.2f},{:+.2f},{:+.2f})\nS={:.2f}", t.x, t.y, t.z, r.x,
                       r.y, r.z, s);
}

std::string source_number(float value) {
    return fmt::format("{:.3f}f", value);
}

// In the format string a doubled brace prints one brace, so (1, 0, -0.5) becomes {1.000f, 0.000f,
// -0.500f}.
std::string vector_literal(const glm::vec3& v) {
    return fmt::format("{{{}, {}, {}}}", source_number(v.x), source_number(v.y), source_number(v.z));
}

std::string grip_literal(const glm::vec3& t, const glm::vec3& r, float s) {
    return fmt::format("{{{}, {}, {}}}", vector_literal(t), vector_literal(r), source_number(s));
}

}  // namespace client
