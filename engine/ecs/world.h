#pragma once
// The world: entities, their components (one sparse set per type) and the resources (one value per type).
#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "engine/ecs/entity.h"
#include "engine/ecs/hierarchy.h"
#include "engine/ecs/storage.h"
#include "engine/ecs/tick.h"
#include "engine/ecs/type_id.h"

namespace engine {

template <class... Terms>
class Query;

namespace detail {
template <class... Ts>
constexpr bool all_distinct() {
    if constexpr (sizeof...(Ts) < 2) {
        return true;
    } else {
        return []<class First, class... Rest>(std::type_identity<First>, std::type_identity<Rest>...) {
            return (!std::is_same_v<First, Rest> && ...) && all_distinct<Rest...>();
        }(std::type_identity<Ts>{}...);
    }
}
}  // namespace detail

// Type-erased handle to one component storage.
struct ErasedStorage {
    void* ptr = nullptr;
    void (*destroy)(void*) = nullptr;
    bool (*remove)(void*, Entity, Tick) = nullptr;
    void (*clamp_ticks)(void*, Tick) = nullptr;
};

struct ResourceSlot {
    void* ptr = nullptr;
    void (*destroy)(void*) = nullptr;
    Tick changed = 0;
    Tick added = 0;
    std::uint64_t inserted = 0;  // insertion order: the world frees resources last-inserted first
};

class World {
  public:
    World() = default;
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;
    World(World&&) noexcept = default;
    World& operator=(World&&) = delete;

    // --- entities ---
    template <class... Cs>
    Entity spawn(Cs&&... components) {
        static_assert(detail::all_distinct<std::remove_cvref_t<Cs>...>(), "a component type is listed twice");
        const Entity e = entities_.allocate();
        (insert_fresh(e, std::forward<Cs>(components)), ...);
        return e;
    }
    // An id that is alive but has no components yet.
    Entity spawn_empty() { return entities_.allocate(); }
    // Despawns the entity and all its descendants and unlinks it from its parent. False when it was dead.
    bool despawn(Entity e);
    // Despawns every descendant; the entity itself stays, without Children.
    void despawn_descendants(Entity e);
    bool is_alive(Entity e) const { return entities_.is_alive(e); }
    std::size_t entity_count() const { return entities_.alive_count; }
    const EntityAllocator& entities() const { return entities_; }

    // --- components ---
    // Inserts or replaces each component. False (and nothing done) when the entity is dead.
    template <class... Cs>
    bool insert(Entity e, Cs&&... components) {
        if (!is_alive(e)) return false;
        (insert_one(e, std::forward<Cs>(components)), ...);
        return true;
    }
    // False when the entity is dead or had no such component.
    template <class T>
    bool remove(Entity e) {
        static_assert(
            !std::is_same_v<std::remove_cv_t<T>, Parent> && !std::is_same_v<std::remove_cv_t<T>, Children>,
            "unlink entities with remove_parent / despawn_descendants, not by removing Parent or Children");
        ComponentStorage<T>* s = storage_if<T>();
        return s != nullptr && s->remove(e, change_tick_);
    }
    // Whether a T left any entity (removed, or despawned with it) inside the window: with the change
    // ticks of what is still there, a system that keeps a copy of T can tell that nothing needs a look.
    template <class T>
    bool any_removed(SystemTicks ticks) const {
        const ComponentStorage<T>* s = storage_if<T>();
        return s != nullptr && tick_is_newer(s->last_removal(), ticks.last_run, ticks.this_run);
    }
    template <class T>
    bool has(Entity e) const {
        const ComponentStorage<T>* s = storage_if<T>();
        return s != nullptr && s->contains(e);
    }
    // Read access; never marks the component changed.
    template <class T>
    const T* get(Entity e) const {
        const ComponentStorage<T>* s = storage_if<T>();
        if (s == nullptr) return nullptr;
        const std::uint32_t d = s->index_of(e);
        return d == NO_INDEX ? nullptr : &s->at(d);
    }
    // Write access; marks the component changed.
    template <class T>
    T* get_mut(Entity e) {
        ComponentStorage<T>* s = storage_if<T>();
        if (s == nullptr) return nullptr;
        const std::uint32_t d = s->index_of(e);
        if (d == NO_INDEX) return nullptr;
        s->tick_at(d) = change_tick_;
        return &s->at(d);
    }

    // --- hierarchy ---
    // Appends `child` to `parent`'s children, moving it from any previous parent. Refused (false) for dead
    // entities, a self-link, or a link that would make a cycle.
    bool add_child(Entity parent, Entity child);
    bool remove_parent(Entity child);

    // --- resources ---
    // Inserts or replaces.
    template <class T>
    T& insert_resource(T value) {
        using R = std::remove_cvref_t<T>;
        ResourceSlot& slot = resource_slot(type_id<R>());
        if (slot.ptr != nullptr) {
            *static_cast<R*>(slot.ptr) = std::move(value);
        } else {
            slot.ptr = new R(std::move(value));
            slot.destroy = [](void* p) { delete static_cast<R*>(p); };
            slot.added = change_tick_;
            slot.inserted = ++resources_inserted_;
        }
        slot.changed = change_tick_;
        return *static_cast<R*>(slot.ptr);
    }
    // Creates the resource with its default value unless it exists.
    template <class T>
    T& init_resource() {
        if (ResourceSlot* existing = find_resource_slot(type_id<T>())) return *static_cast<T*>(existing->ptr);
        return insert_resource(T{});
    }
    template <class T>
    bool contains_resource() const {
        return get_resource<T>() != nullptr;
    }
    template <class T>
    const T* get_resource() const {
        const TypeId id = type_id<T>();
        return id < resources_.size() ? static_cast<const T*>(resources_[id].ptr) : nullptr;
    }
    // Marks the resource changed.
    template <class T>
    T* get_resource_mut() {
        ResourceSlot* slot = find_resource_slot(type_id<T>());
        if (slot == nullptr) return nullptr;
        slot->changed = change_tick_;
        return static_cast<T*>(slot->ptr);
    }
    template <class T>
    const T& resource() const {
        const T* r = get_resource<T>();
        if (r == nullptr) missing_resource(type_name<T>());
        return *r;
    }
    template <class T>
    T& resource_mut() {
        T* r = get_resource_mut<T>();
        if (r == nullptr) missing_resource(type_name<T>());
        return *r;
    }
    template <class T>
    bool remove_resource() {
        ResourceSlot* slot = find_resource_slot(type_id<T>());
        if (slot == nullptr) return false;
        slot->destroy(slot->ptr);
        *slot = ResourceSlot{};
        return true;
    }
    // Null when the resource does not exist.
    ResourceSlot* find_resource_slot(TypeId id) {
        return id < resources_.size() && resources_[id].ptr != nullptr ? &resources_[id] : nullptr;
    }

    // --- storages and queries ---
    template <class T>
    ComponentStorage<T>* storage_if() {
        const TypeId id = type_id<T>();
        return id < storages_.size() ? static_cast<ComponentStorage<T>*>(storages_[id].ptr) : nullptr;
    }
    template <class T>
    const ComponentStorage<T>* storage_if() const {
        return const_cast<World*>(this)->storage_if<T>();
    }
    template <class T>
    ComponentStorage<T>& storage() {
        const TypeId id = type_id<T>();
        if (id >= storages_.size()) storages_.resize(std::size_t{id} + 1);
        ErasedStorage& s = storages_[id];
        if (s.ptr == nullptr) {
            s.ptr = new ComponentStorage<T>();
            s.destroy = [](void* p) { delete static_cast<ComponentStorage<T>*>(p); };
            s.remove = [](void* p, Entity e, Tick tick) {
                return static_cast<ComponentStorage<T>*>(p)->remove(e, tick);
            };
            s.clamp_ticks = [](void* p, Tick now) { static_cast<ComponentStorage<T>*>(p)->clamp_ticks(now); };
        }
        return *static_cast<ComponentStorage<T>*>(s.ptr);
    }

    // A query outside any system: every component counts as changed.
    template <class... Terms>
    Query<Terms...> query();

    // --- change ticks ---
    Tick change_tick() const { return change_tick_; }
    Tick increment_change_tick() { return ++change_tick_; }
    // Clamps old stamps so they never look new after the tick counter wraps. Cheap to call every frame.
    void check_change_ticks();
    // Lets owners of other stamps (system last-run ticks) take part in the clamping.
    Tick last_check_tick() const { return last_check_tick_; }

  private:
    template <class C>
    void insert_one(Entity e, C&& component) {
        using T = std::remove_cvref_t<C>;
        static_assert(!std::is_same_v<T, Parent> && !std::is_same_v<T, Children>,
                      "link entities with add_child / set_parent, not by inserting Parent or Children");
        storage<T>().insert(e, std::forward<C>(component), change_tick_);
    }
    // Spawning: the entity has nothing yet, and spawn() refuses a type listed twice.
    template <class C>
    void insert_fresh(Entity e, C&& component) {
        using T = std::remove_cvref_t<C>;
        static_assert(!std::is_same_v<T, Parent> && !std::is_same_v<T, Children>,
                      "link entities with add_child / set_parent, not by inserting Parent or Children");
        storage<T>().insert_new(e, std::forward<C>(component), change_tick_);
    }
    ResourceSlot& resource_slot(TypeId id) {
        if (id >= resources_.size()) resources_.resize(std::size_t{id} + 1);
        return resources_[id];
    }
    [[noreturn]] static void missing_resource(std::string_view name);
    void collect_subtree(Entity root, std::vector<Entity>& out) const;
    void despawn_one(Entity e);
    void detach_from_parent(Entity child);

    EntityAllocator entities_;
    std::vector<ErasedStorage> storages_;
    std::vector<ResourceSlot> resources_;
    std::uint64_t resources_inserted_ = 0;
    Tick change_tick_ = 1;
    Tick last_check_tick_ = 1;
};

}  // namespace engine

#include "engine/ecs/query.h"
