#pragma once
// A registered system: the function, its parameters' per-system state, its last-run tick and its timing
// span, behind a small table of function pointers. Parameters are resolved at compile time; a run costs
// one indirect call plus fetching each parameter.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

#include "engine/ecs/system_param.h"
#include "engine/log/log.h"

namespace engine {

// Identifies a system by its function (for `after` / `before`); 0 for closures.
using SystemId = std::uintptr_t;

template <class F>
SystemId system_id_of(F* fn) {
    return reinterpret_cast<SystemId>(fn);
}

namespace detail {

// A compiler-spelt name as systems are shown: an anonymous namespace reads "(anonymous namespace)".
std::string system_name(std::string_view compiler_name);

template <class F>
struct FnTraits : FnTraits<decltype(&F::operator())> {};
template <class R, class... Ps>
struct FnTraits<R (*)(Ps...)> {
    using Result = R;
    using Params = std::tuple<Ps...>;
};
template <class R, class... Ps>
struct FnTraits<R (*)(Ps...) noexcept> : FnTraits<R (*)(Ps...)> {};
template <class R, class... Ps>
struct FnTraits<R(Ps...)> : FnTraits<R (*)(Ps...)> {};
template <class C, class R, class... Ps>
struct FnTraits<R (C::*)(Ps...) const> : FnTraits<R (*)(Ps...)> {};
template <class C, class R, class... Ps>
struct FnTraits<R (C::*)(Ps...)> : FnTraits<R (*)(Ps...)> {};
template <class C, class R, class... Ps>
struct FnTraits<R (C::*)(Ps...) const noexcept> : FnTraits<R (*)(Ps...)> {};
template <class C, class R, class... Ps>
struct FnTraits<R (C::*)(Ps...) noexcept> : FnTraits<R (*)(Ps...)> {};

template <class P>
using ParamOf = ParamTraits<std::remove_cvref_t<P>>;

template <class F, class Params>
struct SystemData;
template <class F, class... Ps>
struct SystemData<F, std::tuple<Ps...>> {
    F fn;
    std::tuple<typename ParamOf<Ps>::State...> states;

    bool run(World& world, const SystemContext& ctx) {
        return run_with(world, ctx, std::index_sequence_for<Ps...>{});
    }
    void apply(World& world) { apply_all(world, std::index_sequence_for<Ps...>{}); }

  private:
    template <std::size_t... I>
    bool run_with(World& world, const SystemContext& ctx, std::index_sequence<I...>) {
        using R = decltype(fn(ParamOf<Ps>::fetch(std::get<I>(states), world, ctx)...));
        if constexpr (std::is_void_v<R>) {
            fn(ParamOf<Ps>::fetch(std::get<I>(states), world, ctx)...);
            return true;
        } else {
            return static_cast<bool>(fn(ParamOf<Ps>::fetch(std::get<I>(states), world, ctx)...));
        }
    }
    template <std::size_t... I>
    void apply_all(World& world, std::index_sequence<I...>) {
        (apply_one<Ps>(std::get<I>(states), world), ...);
    }
    template <class P, class S>
    static void apply_one(S& state, World& world) {
        if constexpr (requires { ParamOf<P>::apply(state, world); }) ParamOf<P>::apply(state, world);
    }
};

}  // namespace detail

struct ErasedSystem {
    std::string name;
    SystemId id = 0;
    void* data = nullptr;
    bool (*run_fn)(void*, World&, const SystemContext&) = nullptr;
    void (*apply_fn)(void*, World&) = nullptr;
    void (*destroy_fn)(void*) = nullptr;
    Tick last_run = 0;
    bool has_run = false;
    // Run conditions are not timed; they would crowd the per-system profile.
    bool timed = true;
    log::Span span;
    bool span_made = false;

    ErasedSystem() = default;
    ErasedSystem(const ErasedSystem&) = delete;
    ErasedSystem& operator=(const ErasedSystem&) = delete;
    ~ErasedSystem() {
        if (data != nullptr) destroy_fn(data);
    }
};

// Builds a system from a function pointer or a callable whose operator() is not overloaded. Systems may
// return void or (run conditions) something convertible to bool. `id` is the function's for `after` /
// `before`, 0 for closures.
template <class F>
std::unique_ptr<ErasedSystem> make_system(F fn, std::string_view name, SystemId id = 0) {
    using Fn = std::decay_t<F>;
    using Data = detail::SystemData<Fn, typename detail::FnTraits<Fn>::Params>;
    auto s = std::make_unique<ErasedSystem>();
    s->id = id;
    s->name = detail::system_name(name);
    s->data = new Data{std::move(fn), {}};
    s->run_fn = [](void* d, World& w, const SystemContext& ctx) {
        return static_cast<Data*>(d)->run(w, ctx);
    };
    s->apply_fn = [](void* d, World& w) { static_cast<Data*>(d)->apply(w); };
    s->destroy_fn = [](void* d) { delete static_cast<Data*>(d); };
    return s;
}

// Runs the system once inside a "system" span carrying its name; gives back its result (true for void).
bool run_system(ErasedSystem& system, World& world);
// Applies the system's deferred commands.
inline void apply_system(ErasedSystem& system, World& world) {
    system.apply_fn(system.data, world);
}

}  // namespace engine
