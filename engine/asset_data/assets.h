#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/asset_data/handle.h"

namespace engine {

// The store of all assets of one type, loaded or made in code. An entry lives while a strong handle
// to it exists; release_unused() drops the rest. Each entry carries a version that grows with every
// mutable access, so GPU copies know when to refresh.
template <class T>
class Assets {
  public:
    Handle<T> add(T value) {
        Handle<T> handle = Handle<T>::make_new();
        insert(handle, std::move(value));
        return handle;
    }

    // Sets (or replaces) the asset of a handle made elsewhere, e.g. by the asset server.
    void insert(const Handle<T>& handle, T value) {
        Entry& e = entries_[handle.id()];
        e.value = std::move(value);
        e.owner = handle.watch();
        ++e.version;
    }

    const T* get(const Handle<T>& handle) const { return get(handle.id()); }
    const T* get(AssetId id) const {
        const auto it = entries_.find(id);
        return it == entries_.end() ? nullptr : &it->second.value;
    }
    T* get_mut(const Handle<T>& handle) {
        const auto it = entries_.find(handle.id());
        if (it == entries_.end()) return nullptr;
        ++it->second.version;
        return &it->second.value;
    }

    bool contains(const Handle<T>& handle) const { return entries_.contains(handle.id()); }
    bool contains(AssetId id) const { return entries_.contains(id); }
    std::uint64_t version(AssetId id) const {
        const auto it = entries_.find(id);
        return it == entries_.end() ? 0 : it->second.version;
    }
    std::size_t size() const { return entries_.size(); }

    // Drops every asset nobody holds a handle to; answers their ids.
    std::vector<AssetId> release_unused() {
        std::vector<AssetId> released;
        for (auto it = entries_.begin(); it != entries_.end();) {
            if (it->second.owner.expired()) {
                released.push_back(it->first);
                it = entries_.erase(it);
            } else {
                ++it;
            }
        }
        return released;
    }

    template <class F>
    void for_each(F&& f) const {
        for (const auto& [id, e] : entries_) f(id, e.value);
    }

  private:
    struct Entry {
        T value{};
        std::weak_ptr<const detail::HandleCore> owner;
        std::uint64_t version = 0;
    };
    std::unordered_map<AssetId, Entry> entries_;
};

}  // namespace engine
