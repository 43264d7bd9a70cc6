#pragma once
// State machines over an enum: State<S> holds the current value, NextState<S> the requested one (the last
// write in a frame wins). The app's state-transition step, once per frame, runs OnExit(old), despawns the
// entities marked StateScoped<S>{old} (with their descendants), switches, then runs OnEnter(new).
// Requesting the current state again does nothing.
#include <array>
#include <cstdint>
#include <optional>
#include <type_traits>

#include "engine/ecs/schedule.h"

namespace engine {

template <class S>
struct State {
    S current;
    const S& get() const { return current; }
};

template <class S>
struct NextState {
    std::optional<S> pending;
    void set(S s) { pending = s; }
    void reset() { pending.reset(); }
};

// Marks an entity (and so its descendants) as living only while the state is `state`.
template <class S>
struct StateScoped {
    S state;
};

template <class S>
ScheduleLabel on_enter(S s) {
    static_assert(std::is_enum_v<S>, "states are enums");
    return ScheduleLabel(ScheduleLabel::Kind::OnEnter, type_id<S>(), static_cast<std::int64_t>(s));
}

template <class S>
ScheduleLabel on_exit(S s) {
    static_assert(std::is_enum_v<S>, "states are enums");
    return ScheduleLabel(ScheduleLabel::Kind::OnExit, type_id<S>(), static_cast<std::int64_t>(s));
}

// Run condition: the state machine exists and is in any of the given states.
template <class S, class... More>
Condition in_any_state(S first, More... more) {
    const std::array<S, 1 + sizeof...(More)> states{first, more...};
    return to_condition([states](std::optional<Res<State<S>>> state) {
        if (!state) return false;
        for (S s : states) {
            if ((*state)->current == s) return true;
        }
        return false;
    });
}

// Run condition: the state machine exists and is in `s`.
template <class S>
Condition in_state(S s) {
    return in_any_state(s);
}

}  // namespace engine
