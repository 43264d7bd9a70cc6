#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

namespace engine {

// Identity of one asset. Ids come from one process-wide counter and are never reused, so an id that
// outlived its asset can never name a different one.
struct AssetId {
    std::uint64_t value = 0;

    static AssetId next();
    friend auto operator<=>(const AssetId&, const AssetId&) = default;
};

namespace detail {
struct HandleCore {
    AssetId id;
};
}  // namespace detail

// A strong, reference-counted reference to an asset of type T. The asset stays in its store while a
// handle to it exists; copies share the count. A default handle refers to nothing.
template <class T>
class Handle {
  public:
    Handle() = default;

    static Handle make_new() {
        return Handle(std::make_shared<detail::HandleCore>(detail::HandleCore{AssetId::next()}));
    }

    bool is_valid() const { return core_ != nullptr; }
    AssetId id() const { return core_ ? core_->id : AssetId{}; }
    std::weak_ptr<const detail::HandleCore> watch() const { return core_; }

    friend bool operator==(const Handle& a, const Handle& b) { return a.id() == b.id(); }
    friend auto operator<=>(const Handle& a, const Handle& b) { return a.id() <=> b.id(); }

  private:
    template <class>
    friend class Assets;
    friend class AssetServer;
    explicit Handle(std::shared_ptr<const detail::HandleCore> core) : core_(std::move(core)) {}

    std::shared_ptr<const detail::HandleCore> core_;
};

}  // namespace engine

template <>
struct std::hash<engine::AssetId> {
    std::size_t operator()(const engine::AssetId& id) const noexcept {
        return std::hash<std::uint64_t>{}(id.value);
    }
};

template <class T>
struct std::hash<engine::Handle<T>> {
    std::size_t operator()(const engine::Handle<T>& h) const noexcept {
        return std::hash<engine::AssetId>{}(h.id());
    }
};
