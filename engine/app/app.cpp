/*
 * Drives the frame: runs the schedules in a fixed order around the state machines, then advances
 * messages and change ticks. The default run loop repeats this until should_exit finds a request
 * in the message queue.
 */
#include "engine/app/app.h"

namespace engine {

App::App() {
    add_message<AppExit>();
}

void App::run_schedule(const ScheduleLabel& label) {
    const auto it = schedules_.find(label);
    if (it != schedules_.end()) it->second.run(world_);
}

void App::update() {
    run_schedule(Schedule::First);
    if (!started_) {
        started_ = true;
        run_schedule(Schedule::Startup);
    }
    for (StateStep& s : state_steps_) {
        // The first call passes false, which makes the step enter the initial state; a pending
        // change is looked at from the next frame on.
        s.step(*this, s.entered_initial);
        s.entered_initial = true;
    }
    run_schedule(Schedule::PreUpdate);
    run_schedule(Schedule::Update);
    run_schedule(Schedule::PostUpdate);
    run_schedule(Schedule::Last);
    for (auto* update_messages : message_updaters_) update_messages(world_);

    const Tick checked = world_.last_check_tick();
    world_.check_change_ticks();
    // A moved check tick means the world has just checked its stored ticks, so the systems' own
    // ticks are clamped along with them.
    if (world_.last_check_tick() != checked) {
        for (auto& [label, systems] : schedules_) systems.clamp_ticks(world_.change_tick());
    }
}

AppExit App::run() {
    if (runner_) return runner_(*this);
    for (;;) {
        update();
        if (auto exit = should_exit()) return *exit;
    }
}

std::optional<AppExit> App::should_exit() const {
    const auto* queue = world_.get_resource<Messages<AppExit>>();
    if (queue == nullptr) return std::nullopt;
    std::optional<AppExit> found;
    for (const auto part : {queue->unread_older(0), queue->unread_newer(0)}) {
        for (const AppExit& e : part) {
            // An error returns at once, while a success is only remembered, so success followed by
            // an error still reports the error.
            if (!e.is_success()) return e;
            if (!found) found = e;
        }
    }
    return found;
}

std::vector<std::string> App::system_names(const ScheduleLabel& label) {
    const auto it = schedules_.find(label);
    return it == schedules_.end() ? std::vector<std::string>{} : it->second.ordered_names();
}

}  // namespace engine
