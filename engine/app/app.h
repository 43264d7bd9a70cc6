#pragma once
// The application: a world, plug-ins, schedules, state machines and the frame loop.
//
// One frame (App::update): First; Startup (first frame only); the state-transition step of every state
// machine (in registration order); PreUpdate; Update; PostUpdate; Last; then the message queues advance.
// Deferred commands are applied at the end of each schedule (also after each OnExit / OnEnter).
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/app/app_exit.h"
#include "engine/app/state.h"
#include "engine/ecs/commands.h"
#include "engine/ecs/message.h"
#include "engine/ecs/query.h"
#include "engine/ecs/schedule.h"
#include "engine/ecs/system_param.h"
#include "engine/ecs/world.h"

namespace engine {

class App;

// A plug-in is a function void(App&) or any object with build(App&).
template <class P>
concept Plugin = requires(P& p, App& app) {
    p.build(app);
}
|| requires(P& p, App& app) {
    p(app);
};

class App {
  public:
    App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;
    App(App&&) noexcept = default;
    App& operator=(App&&) = delete;

    World& world() { return world_; }
    const World& world() const { return world_; }

    // Builds each plug-in at once, in the order given (a plug-in may add further plug-ins).
    template <Plugin... Ps>
    App& add_plugins(Ps&&... plugins) {
        (build_plugin(std::forward<Ps>(plugins)), ...);
        return *this;
    }

    // Items: system<f>(), closures, system(...) and chain(...) configurations.
    template <class... Items>
    App& add_systems(ScheduleLabel label, Items&&... items) {
        SystemConfigs all;
        (merge_configs(all, to_configs(std::forward<Items>(items))), ...);
        schedules_[label].add(std::move(all));
        return *this;
    }

    template <class T>
    App& insert_resource(T value) {
        world_.insert_resource(std::move(value));
        return *this;
    }
    template <class T>
    App& init_resource() {
        world_.init_resource<T>();
        return *this;
    }

    // Registers a message type: its queue and its per-frame advance. Adding it again does nothing.
    template <class T>
    App& add_message() {
        if (world_.contains_resource<Messages<T>>()) return *this;
        world_.init_resource<Messages<T>>();
        message_updaters_.push_back([](World& w) {
            if (auto* m = w.get_resource_mut<Messages<T>>()) m->update();
        });
        return *this;
    }

    // Registers a state machine starting in `initial`; OnEnter(initial) runs in the first frame.
    template <class S>
    App& init_state(S initial) {
        static_assert(std::is_enum_v<S>, "states are enums");
        if (world_.contains_resource<State<S>>()) return *this;
        world_.insert_resource(State<S>{initial});
        world_.insert_resource(NextState<S>{});
        state_steps_.push_back(StateStep{&transition_step<S>, false});
        return *this;
    }

    // Runs one frame.
    void update();
    // Hands control to the runner (by default: update until an exit request) and gives back its result.
    AppExit run();
    // Replaces the frame loop, e.g. with one driven by the window's event loop.
    void set_runner(std::function<AppExit(App&)> runner) { runner_ = std::move(runner); }
    // The exit requested in the last two frames, if any (an error wins over success).
    std::optional<AppExit> should_exit() const;

    void run_schedule(const ScheduleLabel& label);
    // System names of a schedule in run order (empty for an unknown schedule).
    std::vector<std::string> system_names(const ScheduleLabel& label);

  private:
    template <class P>
    void build_plugin(P&& p) {
        if constexpr (requires { p.build(*this); }) {
            p.build(*this);
        } else {
            p(*this);
        }
    }

    struct StateStep {
        void (*step)(App&, bool entered_initial);
        bool entered_initial;
    };

    template <class S>
    static void transition_step(App& app, bool entered_initial) {
        World& w = app.world_;
        if (!entered_initial) {
            app.run_schedule(on_enter(w.resource<State<S>>().current));
            return;
        }
        const NextState<S>* next = w.get_resource<NextState<S>>();
        if (next == nullptr || !next->pending) return;
        const S target = *next->pending;
        w.resource_mut<NextState<S>>().reset();
        const S old = w.resource<State<S>>().current;
        if (target == old) return;
        app.run_schedule(on_exit(old));
        std::vector<Entity> scoped;
        for (auto [e, scope] : w.query<Entity, const StateScoped<S>&>()) {
            if (scope.state == old) scoped.push_back(e);
        }
        for (Entity e : scoped) w.despawn(e);
        w.resource_mut<State<S>>().current = target;
        app.run_schedule(on_enter(target));
    }

    World world_;
    std::map<ScheduleLabel, ScheduleSystems> schedules_;
    std::vector<void (*)(World&)> message_updaters_;
    std::vector<StateStep> state_steps_;
    std::function<AppExit(App&)> runner_;
    bool started_ = false;
};

}  // namespace engine
