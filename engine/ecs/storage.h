#pragma once
// Component storage: one sparse set per component type. Dense arrays keep the entities, the values (none for
// empty marker types) and each value's change tick side by side, so iteration walks contiguous memory.
// Removal swaps the last element into the hole: iteration order is a pure function of the operations done.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/ecs/entity.h"
#include "engine/ecs/tick.h"

namespace engine {

inline constexpr std::uint32_t NO_INDEX = std::numeric_limits<std::uint32_t>::max();

template <class T>
inline constexpr bool is_marker_v = std::is_empty_v<T>;

// Raw pointers into one storage for a pass that changes no storage's membership (queries take one when
// iteration starts). The default view stands for a storage that does not exist: it finds nothing.
template <class T>
struct StorageView {
    const std::uint32_t* sparse = nullptr;
    std::size_t sparse_size = 0;
    Tick* ticks = nullptr;
    T* values = nullptr;  // for markers: the one shared value

    // For an entity known to be alive: removal and despawn clear the sparse entry, so a live entity's slot
    // can only point at that entity, and the generation check can be skipped.
    std::uint32_t index_of_alive(Entity e) const {
        return e.index < sparse_size ? sparse[e.index] : NO_INDEX;
    }
    T& at(std::uint32_t d) const {
        if constexpr (is_marker_v<T>) {
            (void)d;
            return *values;
        } else {
            return values[d];
        }
    }
    // Leaves a stamp that is already current untouched, so a repeated pass in the same tick only reads it.
    void mark_changed(std::uint32_t d, Tick tick) const {
        if (ticks[d] != tick) ticks[d] = tick;
    }
};

template <class T>
class ComponentStorage {
  public:
    std::size_t size() const { return entities_.size(); }
    const std::vector<Entity>& entities() const { return entities_; }

    std::uint32_t index_of(Entity e) const {
        if (e.index >= sparse_.size()) return NO_INDEX;
        const std::uint32_t d = sparse_[e.index];
        return (d != NO_INDEX && entities_[d] == e) ? d : NO_INDEX;
    }
    bool contains(Entity e) const { return index_of(e) != NO_INDEX; }

    // Inserts or replaces; either way the value counts as changed at `tick`.
    template <class U>
    T& insert(Entity e, U&& value, Tick tick) {
        const std::uint32_t d = index_of(e);
        if (d == NO_INDEX) return insert_new(e, std::forward<U>(value), tick);
        ticks_[d] = tick;
        if constexpr (is_marker_v<T>) {
            return marker_;
        } else {
            values_[d] = std::forward<U>(value);
            return values_[d];
        }
    }

    // For an entity known not to have the component (a fresh spawn).
    template <class U>
    T& insert_new(Entity e, U&& value, Tick tick) {
        if (e.index >= sparse_.size()) {
            sparse_.resize(std::max<std::size_t>(std::size_t{e.index} + 1, sparse_.size() * 2), NO_INDEX);
        }
        sparse_[e.index] = static_cast<std::uint32_t>(entities_.size());
        entities_.push_back(e);
        ticks_.push_back(tick);
        if constexpr (is_marker_v<T>) {
            return marker_;
        } else {
            values_.push_back(std::forward<U>(value));
            return values_.back();
        }
    }

    // Stamps the store's last removal with `tick`, so readers can tell that something was taken away.
    bool remove(Entity e, Tick tick) {
        const std::uint32_t d = index_of(e);
        if (d == NO_INDEX) return false;
        last_removal_ = tick;
        const auto last = static_cast<std::uint32_t>(entities_.size() - 1);
        if (d != last) {
            entities_[d] = entities_[last];
            ticks_[d] = ticks_[last];
            if constexpr (!is_marker_v<T>) values_[d] = std::move(values_[last]);
            sparse_[entities_[d].index] = d;
        }
        entities_.pop_back();
        ticks_.pop_back();
        if constexpr (!is_marker_v<T>) values_.pop_back();
        sparse_[e.index] = NO_INDEX;
        return true;
    }

    // Dense-index access. Markers all share one empty value.
    T& at(std::uint32_t d) {
        if constexpr (is_marker_v<T>) {
            (void)d;
            return marker_;
        } else {
            return values_[d];
        }
    }
    const T& at(std::uint32_t d) const { return const_cast<ComponentStorage*>(this)->at(d); }
    Tick& tick_at(std::uint32_t d) { return ticks_[d]; }
    Tick tick_at(std::uint32_t d) const { return ticks_[d]; }
    // When a value last left the store (removed, or its entity despawned); old when none ever did.
    Tick last_removal() const { return last_removal_; }

    StorageView<T> view() {
        T* values = nullptr;
        if constexpr (is_marker_v<T>) {
            values = &marker_;
        } else {
            values = values_.data();
        }
        return StorageView<T>{sparse_.data(), sparse_.size(), ticks_.data(), values};
    }

    void clamp_ticks(Tick now) {
        for (Tick& t : ticks_) t = clamp_tick(t, now);
        last_removal_ = clamp_tick(last_removal_, now);
    }

  private:
    std::vector<std::uint32_t> sparse_;  // entity index -> dense index
    std::vector<Entity> entities_;
    std::vector<Tick> ticks_;
    std::vector<T> values_;  // stays empty for markers
    Tick last_removal_ = 0;
    struct NotAMarker {};
    [[no_unique_address]] std::conditional_t<is_marker_v<T>, T, NotAMarker> marker_{};
};

}  // namespace engine
