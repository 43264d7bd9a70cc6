/*
 * Collects systems as nodes, turns their ordering rules into a graph, and runs them in a sorted
 * order. Adding systems only marks the order stale; the next run or name listing sorts before
 * using it. A run has two passes over that order: first conditions and systems, then their
 * deferred work, so nothing deferred is applied until the last system has finished. Nodes refer to
 * each other by index, which holds because they are only ever appended.
 */
#include "engine/ecs/schedule.h"

#include <queue>
#include <stdexcept>

namespace engine {

std::pair<std::size_t, std::size_t> merge_configs(SystemConfigs& into, SystemConfigs&& more) {
    const std::size_t base = into.entries.size();
    for (SystemEntry& e : more.entries) into.entries.push_back(std::move(e));
    // Edges count from the start of their own batch: with two entries already in place, (0, 1)
    // becomes (2, 3).
    for (const auto& [a, b] : more.edges) into.edges.emplace_back(base + a, base + b);
    return {base, into.entries.size()};
}

void ScheduleSystems::add(SystemConfigs&& configs) {
    const std::size_t base = nodes_.size();
    for (SystemEntry& e : configs.entries) {
        Node n;
        n.system = std::move(e.system);
        for (const Condition& c : e.conditions) {
            n.conditions.push_back(c.make());
            n.conditions.back()->timed = false;
        }
        n.after = std::move(e.after);
        n.before = std::move(e.before);
        nodes_.push_back(std::move(n));
    }
    for (const auto& [a, b] : configs.edges) nodes_[base + b].after_nodes.push_back(base + a);
    dirty_ = true;
}

void ScheduleSystems::sort() {
    const std::size_t n = nodes_.size();
    std::vector<std::vector<std::size_t>> successors(n);
    std::vector<std::size_t> pending(n, 0);
    auto edge = [&](std::size_t from, std::size_t to) {
        successors[from].push_back(to);
        ++pending[to];
    };
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t a : nodes_[i].after_nodes) edge(a, i);
        for (std::size_t j = 0; j < n; ++j) {
            // Id 0 marks a system that after and before cannot name. Skipping i == j keeps a
            // system that names its own function from waiting on itself.
            if (i == j || nodes_[j].system->id == 0) continue;
            for (SystemId f : nodes_[i].after) {
                if (nodes_[j].system->id == f) edge(j, i);
            }
            for (SystemId f : nodes_[i].before) {
                if (nodes_[j].system->id == f) edge(i, j);
            }
        }
    }
    // Kahn's algorithm, always taking the earliest-added ready system: unconstrained systems keep the order
    // in which they were added.
    std::priority_queue<std::size_t, std::vector<std::size_t>, std::greater<>> ready;
    for (std::size_t i = 0; i < n; ++i) {
        if (pending[i] == 0) ready.push(i);
    }
    order_.clear();
    // With systems 0, 1, 2 and 0 placed after 2, the queue starts as {1, 2} and the order becomes
    // 1, 2, 0. A duplicate edge is harmless: it is counted twice and released twice.
    while (!ready.empty()) {
        const std::size_t i = ready.top();
        ready.pop();
        order_.push_back(i);
        for (std::size_t s : successors[i]) {
            if (--pending[s] == 0) ready.push(s);
        }
    }
    // Systems that merely follow a cycle are never released either, so they are listed too. The
    // throw leaves dirty_ set, and the next use sorts again.
    if (order_.size() != n) {
        std::string names;
        for (std::size_t i = 0; i < n; ++i) {
            if (pending[i] != 0) names += (names.empty() ? "" : ", ") + nodes_[i].system->name;
        }
        throw std::logic_error("schedule ordering has a cycle among: " + names);
    }
    dirty_ = false;
}

void ScheduleSystems::run(World& world) {
    if (dirty_) sort();
    for (const std::size_t i : order_) {
        Node& node = nodes_[i];
        bool allowed = true;
        for (auto& c : node.conditions) {
            // The first false condition ends the test, so later ones do not run in this pass.
            if (!run_system(*c, world)) {
                allowed = false;
                break;
            }
        }
        if (allowed) run_system(*node.system, world);
    }
    world.increment_change_tick();
    // Covers systems that were held back as well, and each system's conditions come before the
    // system itself.
    for (const std::size_t i : order_) {
        for (auto& c : nodes_[i].conditions) apply_system(*c, world);
        apply_system(*nodes_[i].system, world);
    }
}

std::vector<std::string> ScheduleSystems::ordered_names() {
    if (dirty_) sort();
    std::vector<std::string> out;
    for (const std::size_t i : order_) out.push_back(nodes_[i].system->name);
    return out;
}

void ScheduleSystems::clamp_ticks(Tick now) {
    for (Node& n : nodes_) {
        n.system->last_run = clamp_tick(n.system->last_run, now);
        // Conditions are systems with a last_run of their own, so they need the same clamping.
        for (auto& c : n.conditions) c->last_run = clamp_tick(c->last_run, now);
    }
}

}  // namespace engine
