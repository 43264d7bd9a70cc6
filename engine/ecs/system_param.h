#pragma once
// What a system's parameters may be. Each parameter type has a ParamTraits specialisation that says which
// per-system state it keeps and how it is fetched for one run; the system's function is called with the
// fetched values. Available: Res<T>, ResMut<T>, std::optional<Res<T>>, std::optional<ResMut<T>>, Local<T>,
// Commands&, World& (exclusive access), Query<...>, MessageReader<T>, MessageWriter<T>.
#include <cstdint>
#include <optional>
#include <string_view>

#include <fmt/format.h>

#include "engine/ecs/commands.h"
#include "engine/ecs/message.h"
#include "engine/ecs/query.h"
#include "engine/ecs/world.h"

namespace engine {

// What a parameter learns about the system it is fetched for.
struct SystemContext {
    std::string_view name;
    SystemTicks ticks;
};

// Read-only access to a resource.
template <class T>
class Res {
  public:
    Res(const T& value, const ResourceSlot& slot, SystemTicks ticks)
        : value_(&value), slot_(&slot), ticks_(ticks) {}
    const T& operator*() const { return *value_; }
    const T* operator->() const { return value_; }
    const T& get() const { return *value_; }
    // Changed (or inserted) since the system last ran; always true on its first run.
    bool is_changed() const { return tick_is_newer(slot_->changed, ticks_.last_run, ticks_.this_run); }
    bool is_added() const { return tick_is_newer(slot_->added, ticks_.last_run, ticks_.this_run); }

  private:
    const T* value_;
    const ResourceSlot* slot_;
    SystemTicks ticks_;
};

// Mutable access to a resource. Reaching the value through * or -> on a non-const ResMut marks it
// changed; read through get() when the system only looks. A system that learns only while writing whether
// anything really changed writes through bypass_change_detection() and then calls set_changed() if so.
template <class T>
class ResMut {
  public:
    ResMut(T& value, ResourceSlot& slot, SystemTicks ticks) : value_(&value), slot_(&slot), ticks_(ticks) {}
    T& operator*() {
        set_changed();
        return *value_;
    }
    T* operator->() {
        set_changed();
        return value_;
    }
    const T& get() const { return *value_; }
    T& bypass_change_detection() { return *value_; }
    void set_changed() { slot_->changed = ticks_.this_run; }
    bool is_changed() const { return tick_is_newer(slot_->changed, ticks_.last_run, ticks_.this_run); }
    bool is_added() const { return tick_is_newer(slot_->added, ticks_.last_run, ticks_.this_run); }

  private:
    T* value_;
    ResourceSlot* slot_;
    SystemTicks ticks_;
};

// State private to one registered system, kept between its runs (value-initialised).
template <class T>
class Local {
  public:
    explicit Local(T& value) : value_(&value) {}
    T& operator*() const { return *value_; }
    T* operator->() const { return value_; }
    T& get() const { return *value_; }

  private:
    T* value_;
};

template <class P>
struct ParamTraits {
    static_assert(sizeof(P) == 0, "this type cannot be a system parameter");
};

struct NoParamState {};

namespace detail {
[[noreturn]] void throw_missing_resource(std::string_view system, std::string_view type);
[[noreturn]] void throw_missing_messages(std::string_view system, std::string_view type);

// Res<T> or ResMut<T> over the resource's slot; nothing when the resource does not exist.
template <template <class> class Access, class T>
std::optional<Access<T>> fetch_resource(World& world, const SystemContext& ctx) {
    ResourceSlot* slot = world.find_resource_slot(type_id<T>());
    if (slot == nullptr) return std::nullopt;
    return Access<T>(*static_cast<T*>(slot->ptr), *slot, ctx.ticks);
}

template <template <class> class Access, class T>
Access<T> require_resource(World& world, const SystemContext& ctx) {
    std::optional<Access<T>> access = fetch_resource<Access, T>(world, ctx);
    if (!access) throw_missing_resource(ctx.name, type_name<T>());
    return *access;
}

template <class T>
Messages<T>& require_messages(World& world, const SystemContext& ctx) {
    ResourceSlot* slot = world.find_resource_slot(type_id<Messages<T>>());
    if (slot == nullptr) throw_missing_messages(ctx.name, type_name<T>());
    return *static_cast<Messages<T>*>(slot->ptr);
}
}  // namespace detail

template <class T>
struct ParamTraits<Res<T>> {
    using State = NoParamState;
    static Res<T> fetch(State&, World& world, const SystemContext& ctx) {
        return detail::require_resource<Res, T>(world, ctx);
    }
};

template <class T>
struct ParamTraits<ResMut<T>> {
    using State = NoParamState;
    static ResMut<T> fetch(State&, World& world, const SystemContext& ctx) {
        return detail::require_resource<ResMut, T>(world, ctx);
    }
};

template <class T>
struct ParamTraits<std::optional<Res<T>>> {
    using State = NoParamState;
    static std::optional<Res<T>> fetch(State&, World& world, const SystemContext& ctx) {
        return detail::fetch_resource<Res, T>(world, ctx);
    }
};

template <class T>
struct ParamTraits<std::optional<ResMut<T>>> {
    using State = NoParamState;
    static std::optional<ResMut<T>> fetch(State&, World& world, const SystemContext& ctx) {
        return detail::fetch_resource<ResMut, T>(world, ctx);
    }
};

template <class T>
struct ParamTraits<Local<T>> {
    struct State {
        T value{};
    };
    static Local<T> fetch(State& s, World&, const SystemContext&) { return Local<T>(s.value); }
};

template <>
struct ParamTraits<World> {
    using State = NoParamState;
    static World& fetch(State&, World& world, const SystemContext&) { return world; }
};

template <>
struct ParamTraits<Commands> {
    struct State {
        CommandQueue queue;
        std::optional<Commands> commands;
    };
    static Commands& fetch(State& s, World& world, const SystemContext&) {
        s.commands.emplace(world, s.queue);
        return *s.commands;
    }
    static void apply(State& s, World& world) { s.queue.apply(world); }
};

template <class... Terms>
struct ParamTraits<Query<Terms...>> {
    using State = NoParamState;
    static Query<Terms...> fetch(State&, World& world, const SystemContext& ctx) {
        return Query<Terms...>(world, ctx.ticks);
    }
};

template <class T>
struct ParamTraits<MessageWriter<T>> {
    using State = NoParamState;
    static MessageWriter<T> fetch(State&, World& world, const SystemContext& ctx) {
        return MessageWriter<T>(detail::require_messages<T>(world, ctx));
    }
};

template <class T>
struct ParamTraits<MessageReader<T>> {
    struct State {
        std::uint64_t cursor = 0;
    };
    static MessageReader<T> fetch(State& s, World& world, const SystemContext& ctx) {
        return MessageReader<T>(detail::require_messages<T>(world, ctx), s.cursor);
    }
};

}  // namespace engine
