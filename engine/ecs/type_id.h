#pragma once
// Dense runtime ids for component, resource and state types, and readable type names for messages.
#include <atomic>
#include <cstdint>
#include <string_view>
#include <type_traits>

namespace engine::detail {

// The text given for template parameter `parameter` in a signature the compiler spelt out:
// "... [with T = client::WorldState; ...]" -> "client::WorldState".
constexpr std::string_view template_argument(std::string_view signature, std::string_view parameter) {
    const auto begin = signature.find(parameter) + parameter.size();
    const auto end = signature.find_first_of(";]", begin);
    return signature.substr(begin, end - begin);
}

}  // namespace engine::detail

// Outside any namespace because the compiler leaves out of a template argument's name the namespaces it
// shares with the template.
template <auto Fn>
constexpr std::string_view engine_function_name() {
    return engine::detail::template_argument(__PRETTY_FUNCTION__, "Fn = ");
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
    return detail::template_argument(__PRETTY_FUNCTION__, "T = ");
}

// The qualified name of the function given as the template argument, as the compiler spells it
// ("client::net_poll_system"). Known at compile time, so it needs no symbols at run time.
template <auto Fn>
constexpr std::string_view function_name() {
    return engine_function_name<Fn>();
}

}  // namespace engine
