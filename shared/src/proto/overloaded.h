#pragma once

namespace game {

// Builds one visitor from several lambdas, for std::visit over message and error variants.
template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

}  // namespace game
