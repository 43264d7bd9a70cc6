#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include <fmt/format.h>

namespace game {

// Integer type names as a decode error shows them.
enum class IntegerType : uint8_t { U32, I32, U64, I64, Usize, U128, I128, Reserved };

// Why a payload could not be decoded. Its display text is what the player finally sees.
struct WireError {
    // The payload ended `additional` bytes before the value being read was complete.
    struct UnexpectedEnd {
        uint64_t additional = 0;
        bool operator==(const UnexpectedEnd&) const = default;
    };
    // A variable-length integer started with a marker its field does not allow.
    struct InvalidIntegerType {
        IntegerType expected = IntegerType::U32;
        IntegerType found = IntegerType::U32;
        bool operator==(const InvalidIntegerType&) const = default;
    };
    // An optional value's marker byte was neither 0 nor 1.
    struct UnexpectedVariant {
        uint8_t found = 0;
        bool operator==(const UnexpectedVariant&) const = default;
    };
    // A text's bytes were not UTF-8.
    struct Utf8 {
        uint64_t valid_up_to = 0;
        std::optional<uint8_t> error_len;  // none: the text ends inside a sequence
        bool operator==(const Utf8&) const = default;
    };
    struct InvalidBooleanValue {
        uint8_t value = 0;
        bool operator==(const InvalidBooleanValue&) const = default;
    };
    // Free-form failure; a variant position out of range reads as one.
    struct OtherString {
        std::string text;
        bool operator==(const OtherString&) const = default;
    };

    std::variant<UnexpectedEnd, InvalidIntegerType, UnexpectedVariant, Utf8, InvalidBooleanValue, OtherString>
        value;

    bool operator==(const WireError&) const = default;
};

std::string_view to_text(IntegerType type);

// The display text, e.g. "UnexpectedEnd { additional: 1 }".
std::string to_text(const WireError& error);

// The error of a variant position that is not below the type's variant count.
WireError variant_out_of_range(uint32_t position, uint32_t variant_count);

// The error of a decode that would need more memory than its budget of `budget` bytes.
WireError memory_budget_spent(size_t budget);

// The error of a decode during which an allocation failed.
WireError out_of_memory();

}  // namespace game

template <>
struct fmt::formatter<game::WireError> : fmt::formatter<std::string_view> {
    template <class Context>
    auto format(const game::WireError& error, Context& ctx) const {
        return fmt::formatter<std::string_view>::format(game::to_text(error), ctx);
    }
};
