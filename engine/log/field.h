/*
 * Reduces values of many C++ types to the few alternatives of FieldValue, so that code such as
 * debug_form handles only those. field makes the choice at compile time.
 */
#pragma once
// Structured fields of log events and spans.
#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

namespace engine::log {

using FieldValue = std::variant<std::string, std::int64_t, std::uint64_t, double, bool>;

struct Field {
    std::string name;
    FieldValue value;
};

// bool is tested first because it also counts as an integral type. Integers widen to 64 bits by
// signedness, float widens to double, and whatever remains must convert to string_view. Name and
// text are copied, so the Field does not depend on the caller's buffers.
template <class V>
Field field(std::string_view name, V&& value) {
    using D = std::remove_cvref_t<V>;
    if constexpr (std::is_same_v<D, bool>) {
        return Field{std::string(name), FieldValue(static_cast<bool>(value))};
    } else if constexpr (std::is_floating_point_v<D>) {
        return Field{std::string(name), FieldValue(static_cast<double>(value))};
    } else if constexpr (std::is_integral_v<D> && std::is_signed_v<D>) {
        return Field{std::string(name), FieldValue(static_cast<std::int64_t>(value))};
    } else if constexpr (std::is_integral_v<D>) {
        return Field{std::string(name), FieldValue(static_cast<std::uint64_t>(value))};
    } else {
        return Field{std::string(name), FieldValue(std::string(std::string_view(value)))};
    }
}

// The value in debug form: texts quoted and escaped, whole floats with ".0".
std::string debug_form(const FieldValue& value);

}  // namespace engine::log
