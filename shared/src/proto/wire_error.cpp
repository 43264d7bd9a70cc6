/*
 * Turns decode errors into their display text and builds the errors that have no type of their
 * own. Those go into OtherString with the finished sentence, so to_text only has to wrap them.
 */
#include "proto/wire_error.h"

#include <array>

#include "proto/overloaded.h"

namespace game {

std::string_view to_text(IntegerType type) {
    // Indexed by the enumerator's value, so the order must match IntegerType: I64 is 3 and finds
    // "I64". A new enumerator needs a name here, or its index runs past the end.
    static constexpr std::array<std::string_view, 8> NAMES = {"U32",   "I32",  "U64",  "I64",
                                                              "Usize", "U128", "I128", "Reserved"};
    return NAMES[static_cast<size_t>(type)];
}

std::string to_text(const WireError& error) {
    // Each alternative needs a lambda here; one without a match fails to compile.
    return std::visit(
        Overloaded{
            [](const WireError::UnexpectedEnd& e) {
                // Doubled braces print as single ones in fmt.
                return fmt::format("UnexpectedEnd {{ additional: {} }}", e.additional);
            },
            [](const WireError::InvalidIntegerType& e) {
                return fmt::format("InvalidIntegerType {{ expected: {}, found: {} }}", to_text(e.expected),
                                   to_text(e.found));
            },
            [](const WireError::UnexpectedVariant& e) {
                return fmt::format(
                    "UnexpectedVariant {{ type_name: \"Option<T>\", allowed: Range {{ min: 0, max: 1 }}, "
                    "found: "
                    "{} }}",
                    e.found);
            },
            [](const WireError::Utf8& e) {
                // No length means the text stopped inside a sequence, so only the valid prefix can
                // be reported.
                if (!e.error_len) {
                    return fmt::format("Utf8 {{ inner: incomplete UTF-8 sequence after {} valid bytes }}",
                                       e.valid_up_to);
                }
                return fmt::format(
                    "Utf8 {{ inner: invalid UTF-8 sequence of {} bytes after {} valid bytes }}", *e.error_len,
                    e.valid_up_to);
            },
            [](const WireError::InvalidBooleanValue& e) {
                // fmt prints a uint8_t as a number, so 7 gives InvalidBooleanValue(7).
                return fmt::format("InvalidBooleanValue({})", e.value);
            },
            [](const WireError::OtherString& e) { return fmt::format("OtherString(\"{}\")", e.text); },
        },
        error.value);
}

WireError variant_out_of_range(uint32_t position, uint32_t variant_count) {
    // Position 40 with 34 variants ends in "integer `40`, expected variant index 0 <= i < 34".
    return {WireError::OtherString{fmt::format(
        "invalid value: integer `{}`, expected variant index 0 <= i < {}", position, variant_count)}};
}

WireError memory_budget_spent(size_t budget) {
    return {
        WireError::OtherString{fmt::format("decoded message needs more than {} bytes of memory", budget)}};
}

WireError out_of_memory() {
    return {WireError::OtherString{"out of memory while decoding"}};
}

}  // namespace game
