#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace engine {

// A typed reference to a GPU object: an index into its pool plus the generation of that slot, so a
// handle kept after its object was destroyed is detected instead of reaching a newer object.
template <class Tag>
struct GpuHandle {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  // 0 never names a live object

    bool is_valid() const { return generation != 0; }
    friend auto operator<=>(const GpuHandle&, const GpuHandle&) = default;
};

// Slots for GPU objects of one kind. Freed slots are reused with a new generation.
template <class Tag, class T>
class GpuPool {
  public:
    using Handle = GpuHandle<Tag>;

    Handle insert(T value) {
        std::uint32_t index;
        if (!free_.empty()) {
            index = free_.back();
            free_.pop_back();
        } else {
            index = static_cast<std::uint32_t>(slots_.size());
            slots_.push_back({});
        }
        Slot& s = slots_[index];
        s.generation = s.generation + 1 == 0 ? 1 : s.generation + 1;
        s.value = std::move(value);
        ++live_;
        return Handle{index, s.generation};
    }

    T* get(Handle h) {
        if (h.index >= slots_.size()) return nullptr;
        Slot& s = slots_[h.index];
        return s.value && s.generation == h.generation ? &*s.value : nullptr;
    }
    const T* get(Handle h) const { return const_cast<GpuPool*>(this)->get(h); }

    // Takes the object out (so the caller can free its GL names); nothing for a stale handle.
    std::optional<T> remove(Handle h) {
        T* v = get(h);
        if (!v) return std::nullopt;
        std::optional<T> out = std::move(*v);
        slots_[h.index].value.reset();
        free_.push_back(h.index);
        --live_;
        return out;
    }

    std::size_t size() const { return live_; }

    template <class F>
    void for_each(F&& f) {
        for (Slot& s : slots_) {
            if (s.value) f(*s.value);
        }
    }

  private:
    struct Slot {
        std::uint32_t generation = 0;
        std::optional<T> value;
    };
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> free_;
    std::size_t live_ = 0;
};

}  // namespace engine
