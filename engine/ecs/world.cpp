/*
 * Ends entity lifetimes, maintains the hierarchy and ages change stamps across the type-erased
 * storages. Parent and Children are two halves of one link, so detach_from_parent takes both down
 * together for despawn, add_child and remove_parent. Despawning first gathers the whole subtree,
 * then strips each entity from every storage and frees its id.
 */
#include "engine/ecs/world.h"

#include <algorithm>

namespace engine {

World::~World() {
    // Last-inserted first, so a resource may rely on those inserted before it (a renderer on its window).
    std::vector<ResourceSlot*> live;
    for (ResourceSlot& r : resources_) {
        if (r.ptr != nullptr) live.push_back(&r);
    }
    std::sort(live.begin(), live.end(),
              [](const ResourceSlot* a, const ResourceSlot* b) { return a->inserted > b->inserted; });
    for (ResourceSlot* r : live) r->destroy(r->ptr);
    // Components outlive the resources, whose destructors run above.
    for (ErasedStorage& s : storages_) {
        if (s.ptr != nullptr) s.destroy(s.ptr);
    }
}

void World::missing_resource(std::string_view name) {
    throw std::logic_error(fmt::format("resource {} does not exist", name));
}

void World::collect_subtree(Entity root, std::vector<Entity>& out) const {
    out.push_back(root);
    // Breadth-first over the growing list: no recursion, so deep trees cannot overflow the stack.
    for (std::size_t i = out.size() - 1; i < out.size(); ++i) {
        if (const Children* kids = get<Children>(out[i])) {
            for (Entity c : kids->list) {
                if (is_alive(c)) out.push_back(c);
            }
        }
    }
}

void World::despawn_one(Entity e) {
    for (ErasedStorage& s : storages_) {
        if (s.ptr != nullptr) s.remove(s.ptr, e, change_tick_);
    }
    entities_.free(e);
}

void World::detach_from_parent(Entity child) {
    const Parent* p = get<Parent>(child);
    if (p == nullptr) return;
    const Entity parent = p->entity;
    if (Children* kids = get_mut<Children>(parent)) {
        std::erase(kids->list, child);
        if (kids->list.empty()) storage<Children>().remove(parent, change_tick_);
    }
    storage<Parent>().remove(child, change_tick_);
}

bool World::despawn(Entity e) {
    if (!is_alive(e)) return false;
    // Only the top entity needs unlinking: its descendants' parents die with them. The subtree is
    // gathered before anything is freed, because the walk reads Children and skips dead entities.
    detach_from_parent(e);
    std::vector<Entity> subtree;
    collect_subtree(e, subtree);
    for (Entity x : subtree) despawn_one(x);
    return true;
}

void World::despawn_descendants(Entity e) {
    if (!is_alive(e)) return;
    std::vector<Entity> subtree;
    collect_subtree(e, subtree);
    // Index 0 is the entity itself, which stays.
    for (std::size_t i = 1; i < subtree.size(); ++i) despawn_one(subtree[i]);
    storage<Children>().remove(e, change_tick_);
}

bool World::add_child(Entity parent, Entity child) {
    if (!is_alive(parent) || !is_alive(child) || parent == child) return false;
    // Walks up from the new parent to refuse cycles: with A above B above C, add_child(C, A)
    // visits C, then B, whose parent is A, and returns false.
    for (Entity up = parent;;) {
        const Parent* p = get<Parent>(up);
        if (p == nullptr) break;
        if (p->entity == child) return false;
        up = p->entity;
    }
    // An existing link keeps its place in the list and gets no new stamp.
    if (const Parent* current = get<Parent>(child); current != nullptr && current->entity == parent)
        return true;
    detach_from_parent(child);
    storage<Parent>().insert(child, Parent{parent}, change_tick_);
    ComponentStorage<Children>& kids = storage<Children>();
    // Looked up only after the detach, which may remove the old parent's Children and swap another
    // entry into its dense index.
    if (const std::uint32_t d = kids.index_of(parent); d != NO_INDEX) {
        kids.at(d).list.push_back(child);
        kids.tick_at(d) = change_tick_;
    } else {
        kids.insert(parent, Children{{child}}, change_tick_);
    }
    return true;
}

bool World::remove_parent(Entity child) {
    if (!has<Parent>(child)) return false;
    detach_from_parent(child);
    return true;
}

void World::check_change_ticks() {
    const Tick now = change_tick_;
    // Unsigned subtraction keeps the elapsed count right across a wrap: from 4294967295 to 1 is 2
    // ticks.
    if (static_cast<Tick>(now - last_check_tick_) < TICK_CHECK_INTERVAL) return;
    last_check_tick_ = now;
    for (ErasedStorage& s : storages_) {
        if (s.ptr != nullptr) s.clamp_ticks(s.ptr, now);
    }
    for (ResourceSlot& r : resources_) {
        r.changed = clamp_tick(r.changed, now);
        r.added = clamp_tick(r.added, now);
    }
}

}  // namespace engine
