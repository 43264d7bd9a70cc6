#pragma once
// Schedules and how systems are added to them.
//
//   app.add_systems(Schedule::Update, system<a>(), system<b>());       // no order between a and b
//   app.add_systems(Schedule::Update, chain(system<net_poll_system>(), system<dispatch_net>()));
//   app.add_systems(Schedule::Update,
//                   system<pick>().after(hover_test).run_if(in_state(AppState::Game)));
//   app.add_systems(Schedule::Update, system([](Res<Time> t) { ... }));   // a closure
//
// A function is handed over as a template argument so that its name is taken at compile time and
// survives a build without symbols. `after(f)` / `before(f)` name a function: every system of that
// function in the same schedule, from any plug-in; names of functions not in the schedule are ignored.
// Otherwise systems run in the order added.
#include <compare>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/ecs/system.h"

namespace engine {

enum class Schedule : std::uint8_t {
    First,    // engine bookkeeping: time, frame diagnostics
    Startup,  // once, in the first frame
    PreUpdate,
    Update,
    PostUpdate,
    Last,
};

struct ScheduleLabel {
    enum class Kind : std::uint8_t { Main, OnEnter, OnExit };
    Kind kind = Kind::Main;
    Schedule main = Schedule::Update;
    TypeId state_type = 0;
    std::int64_t state_value = 0;

    ScheduleLabel() = default;
    ScheduleLabel(Schedule s) : main(s) {}  // NOLINT: implicit on purpose
    ScheduleLabel(Kind k, TypeId type, std::int64_t value) : kind(k), state_type(type), state_value(value) {}
    friend auto operator<=>(const ScheduleLabel&, const ScheduleLabel&) = default;
};

// Functions come as system<f>() or condition<f>(), which keep their names; closures are named by type.
template <class F>
constexpr bool is_closure =
    !std::is_pointer_v<std::decay_t<F>> && !std::is_function_v<std::remove_cvref_t<F>>;

// A run condition: a system returning bool, made afresh for every system it guards.
struct Condition {
    std::function<std::unique_ptr<ErasedSystem>()> make;
};

// A function returning bool as a run condition.
template <auto Fn>
Condition condition() {
    return Condition{[] { return make_system(Fn, function_name<Fn>(), system_id_of(Fn)); }};
}

template <class C>
Condition to_condition(C c) {
    if constexpr (std::is_same_v<std::remove_cvref_t<C>, Condition>) {
        return c;
    } else {
        static_assert(is_closure<C>, "hand a function over as condition<f>() so that it keeps its name");
        return Condition{[c] { return make_system(c, type_name<C>()); }};
    }
}

struct SystemEntry {
    std::unique_ptr<ErasedSystem> system;
    std::vector<Condition> conditions;
    std::vector<SystemId> after;
    std::vector<SystemId> before;
};

// One or more systems on their way into a schedule.
class SystemConfigs {
  public:
    std::vector<SystemEntry> entries;
    // (earlier, later) pairs of entry indices, from chains.
    std::vector<std::pair<std::size_t, std::size_t>> edges;

    // Each system runs only when every condition holds (conditions are evaluated in order).
    template <class C>
    SystemConfigs run_if(C condition) && {
        const Condition c = to_condition(std::move(condition));
        for (SystemEntry& e : entries) e.conditions.push_back(c);
        return std::move(*this);
    }
    template <class F>
    SystemConfigs after(F* fn) && {
        for (SystemEntry& e : entries) e.after.push_back(system_id_of(fn));
        return std::move(*this);
    }
    template <class F>
    SystemConfigs before(F* fn) && {
        for (SystemEntry& e : entries) e.before.push_back(system_id_of(fn));
        return std::move(*this);
    }
};

// A function as a system.
template <auto Fn>
SystemConfigs system() {
    SystemConfigs c;
    c.entries.push_back(SystemEntry{make_system(Fn, function_name<Fn>(), system_id_of(Fn)), {}, {}, {}});
    return c;
}

// A closure as a system.
template <class F>
SystemConfigs system(F fn) {
    static_assert(is_closure<F>, "hand a function over as system<f>() so that it keeps its name");
    SystemConfigs c;
    c.entries.push_back(SystemEntry{make_system(std::move(fn), type_name<F>()), {}, {}, {}});
    return c;
}

template <class Item>
SystemConfigs to_configs(Item&& item) {
    if constexpr (std::is_same_v<std::remove_cvref_t<Item>, SystemConfigs>) {
        return std::move(item);
    } else {
        return system(std::forward<Item>(item));
    }
}

// Appends `more` to `into`, keeping its internal order; gives back the index range it took.
std::pair<std::size_t, std::size_t> merge_configs(SystemConfigs& into, SystemConfigs&& more);

// Each item runs after the previous one has finished.
template <class... Items>
SystemConfigs chain(Items&&... items) {
    SystemConfigs out;
    std::pair<std::size_t, std::size_t> previous{0, 0};
    bool first = true;
    auto add = [&](SystemConfigs&& c) {
        const auto range = merge_configs(out, std::move(c));
        if (!first) {
            for (std::size_t a = previous.first; a < previous.second; ++a) {
                for (std::size_t b = range.first; b < range.second; ++b) out.edges.emplace_back(a, b);
            }
        }
        first = false;
        previous = range;
    };
    (add(to_configs(std::forward<Items>(items))), ...);
    return out;
}

// The systems of one schedule, their order, and running them.
class ScheduleSystems {
  public:
    void add(SystemConfigs&& configs);
    // Runs every system whose conditions hold, in order, then applies their deferred commands in order.
    void run(World& world);
    std::size_t size() const { return nodes_.size(); }
    // System names in run order.
    std::vector<std::string> ordered_names();
    void clamp_ticks(Tick now);

  private:
    struct Node {
        std::unique_ptr<ErasedSystem> system;
        std::vector<std::unique_ptr<ErasedSystem>> conditions;
        std::vector<SystemId> after;
        std::vector<SystemId> before;
        std::vector<std::size_t> after_nodes;
    };
    void sort();
    std::vector<Node> nodes_;
    std::vector<std::size_t> order_;
    bool dirty_ = false;
};

}  // namespace engine
