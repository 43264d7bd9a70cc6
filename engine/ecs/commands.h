#pragma once
// Deferred commands. A system records structural changes here; they are applied in order after the
// system's schedule step. Ids of spawned entities are usable at once. A command aimed at an entity that is
// dead by the time it is applied does nothing.
#include <memory>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/ecs/world.h"

namespace engine {

class CommandQueue {
  public:
    CommandQueue() = default;
    CommandQueue(const CommandQueue&) = delete;
    CommandQueue& operator=(const CommandQueue&) = delete;
    CommandQueue(CommandQueue&& o) noexcept : commands_(std::move(o.commands_)) {}
    ~CommandQueue() { clear(); }

    // f(World&) runs when the queue is applied.
    template <class F>
    void push(F&& f) {
        using Fn = std::remove_cvref_t<F>;
        auto owned = std::make_unique<Fn>(std::forward<F>(f));
        commands_.push_back(Command{owned.get(), [](void* p, World& w) { (*static_cast<Fn*>(p))(w); },
                                    [](void* p) { delete static_cast<Fn*>(p); }});
        owned.release();
    }
    // Runs every command in order and empties the queue; commands pushed meanwhile run too. When a
    // command throws, it is released with those already run and the exception passes on; the commands
    // after it stay queued for the next apply.
    void apply(World& world);
    bool empty() const { return commands_.empty(); }
    std::size_t size() const { return commands_.size(); }

  private:
    struct Command {
        void* data;
        void (*run)(void*, World&);
        void (*destroy)(void*);
    };
    void clear();
    std::vector<Command> commands_;
};

class EntityCommands;

class Commands {
  public:
    Commands(World& world, CommandQueue& queue) : world_(&world), queue_(&queue) {}

    // The id is reserved now; the components arrive when the commands are applied.
    template <class... Cs>
    EntityCommands spawn(Cs&&... components);
    EntityCommands entity(Entity e);

    template <class T>
    void insert_resource(T value) {
        queue_->push([v = std::move(value)](World& w) mutable { w.insert_resource(std::move(v)); });
    }
    template <class T>
    void init_resource() {
        queue_->push([](World& w) { w.init_resource<T>(); });
    }
    template <class T>
    void remove_resource() {
        queue_->push([](World& w) { w.remove_resource<T>(); });
    }
    // Any other deferred change: f(World&).
    template <class F>
    void add(F&& f) {
        queue_->push(std::forward<F>(f));
    }

  private:
    friend class EntityCommands;
    World* world_;
    CommandQueue* queue_;
};

class EntityCommands {
  public:
    EntityCommands(Commands& commands, Entity e) : commands_(&commands), entity_(e) {}
    Entity id() const { return entity_; }

    // Inserts or replaces.
    template <class... Cs>
    EntityCommands& insert(Cs&&... components) {
        commands_->queue_->push(
            [e = entity_, cs = std::make_tuple(std::forward<Cs>(components)...)](World& w) mutable {
                std::apply([&](auto&&... c) { w.insert(e, std::move(c)...); }, cs);
            });
        return *this;
    }
    template <class... Cs>
    EntityCommands& remove() {
        commands_->queue_->push([e = entity_](World& w) { (w.remove<Cs>(e), ...); });
        return *this;
    }
    // Despawns the entity with all its descendants.
    void despawn() {
        commands_->queue_->push([e = entity_](World& w) { w.despawn(e); });
    }
    EntityCommands& despawn_descendants() {
        commands_->queue_->push([e = entity_](World& w) { w.despawn_descendants(e); });
        return *this;
    }
    // Appends `child` to this entity's ordered children.
    EntityCommands& add_child(Entity child) {
        commands_->queue_->push([e = entity_, child](World& w) { w.add_child(e, child); });
        return *this;
    }
    EntityCommands& set_parent(Entity parent) {
        commands_->queue_->push([e = entity_, parent](World& w) { w.add_child(parent, e); });
        return *this;
    }
    EntityCommands& remove_parent() {
        commands_->queue_->push([e = entity_](World& w) { w.remove_parent(e); });
        return *this;
    }
    // Spawns a child of this entity and gives back the child's commands. When this entity is gone by the
    // time the commands apply, the child goes too rather than lingering as a stray root.
    template <class... Cs>
    EntityCommands spawn_child(Cs&&... components) {
        EntityCommands child = commands_->spawn(std::forward<Cs>(components)...);
        commands_->queue_->push([parent = entity_, c = child.id()](World& w) {
            if (!w.add_child(parent, c) && !w.is_alive(parent)) w.despawn(c);
        });
        return child;
    }

  private:
    Commands* commands_;
    Entity entity_;
};

template <class... Cs>
EntityCommands Commands::spawn(Cs&&... components) {
    EntityCommands ec(*this, world_->spawn_empty());
    if constexpr (sizeof...(Cs) > 0) ec.insert(std::forward<Cs>(components)...);
    return ec;
}

inline EntityCommands Commands::entity(Entity e) {
    return EntityCommands(*this, e);
}

}  // namespace engine
