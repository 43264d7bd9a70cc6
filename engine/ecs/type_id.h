#pragma once
// Dense runtime ids for component, resource and state types, and readable type names for messages.
#include <atomic>
#include <cstdint>
#include <string_view>
#include <type_traits>

// Outside any namespace because the compiler leaves out of a template argument's name the namespaces it
// shares with the template.
template <auto Fn>
constexpr std::string_view engine_function_name() {
    std::string_view s = __PRETTY_FUNCTION__;
    const auto begin = s.find("Fn = ") + 5;
    const auto end = s.find_first_of(";]", begin);
    return s.substr(begin, end - begin);
}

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

// The qualified name of the function given as the template argument, as the compiler spells it
// ("client::net_poll_system"). Known at compile time, so it needs no symbols at run time.
template <auto Fn>
constexpr std::string_view function_name() {
    return engine_function_name<Fn>();
}

}  // namespace engine
