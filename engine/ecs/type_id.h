#pragma once
// Dense runtime ids for component, resource and state types, and readable type names for messages.
#include <atomic>
#include <cstdint>
#include <string_view>
#include <type_traits>

namespace engine {

using TypeId = std::uint32_t;

namespace detail {
TypeId next_type_id();
}

namespace detail {
template <class T>
TypeId type_id_unqualified() {
    static const TypeId id = next_type_id();
    return id;
}
}  // namespace detail

// A small dense number per type, stable for the life of the process; `const T` is the same type as T.
template <class T>
TypeId type_id() {
    return detail::type_id_unqualified<std::remove_cv_t<T>>();
}

// The type's name as the compiler spells it ("client::WorldState").
template <class T>
constexpr std::string_view type_name() {
    std::string_view s = __PRETTY_FUNCTION__;
    const auto begin = s.find("T = ") + 4;
    const auto end = s.find_first_of(";]", begin);
    return s.substr(begin, end - begin);
}

}  // namespace engine
