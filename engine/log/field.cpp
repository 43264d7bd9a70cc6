/*
 * Renders a field value as text. std::visit picks the Visitor overload for the type held, and
 * strings go through quoted, whose escapes keep line breaks and quotes in a value from being
 * mistaken for the end of it.
 */
#include "engine/log/field.h"

#include <cmath>

#include <fmt/format.h>

namespace engine::log {

namespace {

std::string quoted(std::string_view s) {
    std::string out;
    out.reserve(s.size() + 2);
    out.push_back('"');
    for (const char c : s) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    out += fmt::format("\\u{{{:x}}}", static_cast<unsigned>(c));
                } else {
                    out.push_back(c);
                }
        }
    }
    out.push_back('"');
    return out;
}

}  // namespace

std::string debug_form(const FieldValue& value) {
    struct Visitor {
        std::string operator()(const std::string& s) const { return quoted(s); }
        std::string operator()(std::int64_t v) const { return fmt::format("{}", v); }
        std::string operator()(std::uint64_t v) const { return fmt::format("{}", v); }
        std::string operator()(bool v) const { return v ? "true" : "false"; }
        std::string operator()(double v) const {
            // NaN and infinities leave early, since the ".0" step below would spoil them.
            if (std::isnan(v)) return "NaN";
            if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
            std::string s = fmt::format("{}", v);
            // "3" becomes "3.0", while "0.5" and "1e+20" already read as floats.
            if (s.find_first_of(".e") == std::string::npos) s += ".0";
            return s;
        }
    };
    return std::visit(Visitor{}, value);
}

}  // namespace engine::log
