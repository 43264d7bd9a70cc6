#pragma once
// Queries: `Query<Terms...>` walks the entities that match every term. Terms:
//   Entity          the entity's id
//   const T&        required, read
//   T&              required, write (each visited component is marked changed)
//   const T* / T*   optional: null when absent (T* marks a present component changed)
//   Has<T>          bool: whether the entity has T
//   With<T>, Without<T>, Changed<T>   filters that yield nothing; Changed<T> requires T and keeps only
//                   components changed since the system last ran (everything counts on its first run)
// A query with one data term yields that term itself, otherwise a std::tuple of the data terms.
// Iteration follows the dense order of the smallest required storage (entity-slot order when no term is
// required): deterministic for a given history of operations, though not spawn order after removals.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <tuple>
#include <type_traits>

#include "engine/ecs/world.h"

namespace engine {

template <class T>
struct With {};
template <class T>
struct Without {};
template <class T>
struct Changed {};
template <class T>
struct Has {};

namespace detail {

enum class TermKind { entity, required, optional, has, with, without, changed };

template <class Term>
struct TermTraits;

template <>
struct TermTraits<Entity> {
    static constexpr TermKind kind = TermKind::entity;
    using Component = void;
    using Item = Entity;
};
template <class T>
struct TermTraits<const T&> {
    static constexpr TermKind kind = TermKind::required;
    static constexpr bool writes = false;
    using Component = T;
    using Item = const T&;
};
template <class T>
struct TermTraits<T&> {
    static constexpr TermKind kind = TermKind::required;
    static constexpr bool writes = true;
    using Component = T;
    using Item = T&;
};
template <class T>
struct TermTraits<const T*> {
    static constexpr TermKind kind = TermKind::optional;
    static constexpr bool writes = false;
    using Component = T;
    using Item = const T*;
};
template <class T>
struct TermTraits<T*> {
    static constexpr TermKind kind = TermKind::optional;
    static constexpr bool writes = true;
    using Component = T;
    using Item = T*;
};
template <class T>
struct TermTraits<Has<T>> {
    static constexpr TermKind kind = TermKind::has;
    using Component = T;
    using Item = bool;
};
template <class T>
struct TermTraits<With<T>> {
    static constexpr TermKind kind = TermKind::with;
    using Component = T;
    using Item = void;
};
template <class T>
struct TermTraits<Without<T>> {
    static constexpr TermKind kind = TermKind::without;
    using Component = T;
    using Item = void;
};
template <class T>
struct TermTraits<Changed<T>> {
    static constexpr TermKind kind = TermKind::changed;
    using Component = T;
    using Item = void;
};

template <class Term>
constexpr bool is_data_term =
    TermTraits<Term>::kind == TermKind::entity || TermTraits<Term>::kind == TermKind::required ||
    TermTraits<Term>::kind == TermKind::optional || TermTraits<Term>::kind == TermKind::has;

template <class Term>
constexpr bool is_required_term =
    TermTraits<Term>::kind == TermKind::required || TermTraits<Term>::kind == TermKind::with ||
    TermTraits<Term>::kind == TermKind::changed;

template <class Term>
struct TermStorage {
    using type = ComponentStorage<std::remove_cv_t<typename TermTraits<Term>::Component>>*;
};
template <>
struct TermStorage<Entity> {
    using type = std::nullptr_t;
};

struct NoView {};
template <class Term>
struct TermView {
    using type = StorageView<std::remove_cv_t<typename TermTraits<Term>::Component>>;
};
template <>
struct TermView<Entity> {
    using type = NoView;
};

template <class... Terms>
constexpr auto data_term_indices() {
    constexpr std::array<bool, sizeof...(Terms)> is_data{is_data_term<Terms>...};
    constexpr std::size_t n = (std::size_t{0} + ... + (is_data_term<Terms> ? 1 : 0));
    std::array<std::size_t, n> out{};
    std::size_t k = 0;
    for (std::size_t i = 0; i < is_data.size(); ++i) {
        if (is_data[i]) out[k++] = i;
    }
    return out;
}

template <class List>
struct ItemOf;
template <class... Items>
struct ItemOf<std::tuple<Items...>> {
    using type = std::tuple<Items...>;
};
template <class Item>
struct ItemOf<std::tuple<Item>> {
    using type = Item;
};

}  // namespace detail

template <class... Terms>
class Query {
    static constexpr std::size_t N = sizeof...(Terms);
    static constexpr std::size_t REQUIRED =
        (std::size_t{0} + ... + (detail::is_required_term<Terms> ? 1 : 0));
    // With one required term and nothing else to look up, a pass walks that term's dense array alone.
    static constexpr bool DENSE_ONLY =
        REQUIRED == 1 &&
        ((detail::is_required_term<Terms> || detail::TermTraits<Terms>::kind == detail::TermKind::entity) &&
         ...);
    // ... and without a Changed term every element matches, so stepping needs no test at all.
    static constexpr bool DENSE_ALL =
        DENSE_ONLY && ((detail::TermTraits<Terms>::kind != detail::TermKind::changed) && ...);
    static constexpr auto DATA = detail::data_term_indices<Terms...>();
    using TermTuple = std::tuple<Terms...>;
    template <std::size_t I>
    using TermAt = std::tuple_element_t<I, TermTuple>;
    template <std::size_t I>
    using TraitsAt = detail::TermTraits<TermAt<I>>;

    template <class Seq>
    struct ItemsFor;
    template <std::size_t... J>
    struct ItemsFor<std::index_sequence<J...>> {
        using type = std::tuple<typename TraitsAt<DATA[J]>::Item...>;
    };

  public:
    static_assert(DATA.size() > 0, "a query needs at least one data term (Entity, a component, or Has<T>)");
    using Item =
        typename detail::ItemOf<typename ItemsFor<std::make_index_sequence<DATA.size()>>::type>::type;
    // What get() and get_single() give back: a pointer for a single reference term, else an optional.
    using MaybeItem =
        std::conditional_t<std::is_reference_v<Item>, std::remove_reference_t<Item>*, std::optional<Item>>;

    Query(World& world, SystemTicks ticks) : world_(&world), ticks_(ticks) {
        init_storages(std::make_index_sequence<N>{});
    }

  private:
    using Indices = std::array<std::uint32_t, N>;

    // Everything a pass reads, copied out of the world when the pass starts: living in the iterator, it
    // stays in registers instead of being reloaded after every write the loop body makes.
    struct Cursor {
        std::tuple<typename detail::TermView<Terms>::type...> views;
        const Entity* driver = nullptr;          // dense entities of the smallest required storage
        const EntityAllocator* slots = nullptr;  // walked instead when no term is required
        SystemTicks ticks;

        bool match_at(std::uint32_t i, Entity& e, Indices& idx) const {
            if constexpr (DENSE_ONLY) {
                return match_dense(i, std::make_index_sequence<N>{});
            } else if constexpr (REQUIRED == 0) {
                if (!slots->slot_alive(i)) return false;
                e = slots->slot_entity(i);
                return match_terms<false>(e, i, idx, std::make_index_sequence<N>{});
            } else {
                e = driver[i];
                return match_terms<true>(e, i, idx, std::make_index_sequence<N>{});
            }
        }
        // For ids from outside: only live ones reach here (get / contains check first).
        bool match_entity(Entity e, Indices& idx) const {
            return match_terms<false>(e, NO_INDEX, idx, std::make_index_sequence<N>{});
        }

        template <std::size_t... I>
        bool match_dense(std::uint32_t i, std::index_sequence<I...>) const {
            return (match_dense_term<I>(i) && ...);
        }
        template <std::size_t I>
        bool match_dense_term(std::uint32_t i) const {
            if constexpr (TraitsAt<I>::kind == detail::TermKind::changed) {
                return tick_is_newer(std::get<I>(views).ticks[i], ticks.last_run, ticks.this_run);
            } else {
                return true;
            }
        }

        // AtDriver: `e` is the driver's element at `driver_index`. With one required term that term is the
        // driver and needs no lookup; with several, each is looked up, because choosing the driver's index
        // per element costs more than the lookup.
        template <bool AtDriver, std::size_t... I>
        bool match_terms(Entity e, std::uint32_t driver_index, Indices& idx,
                         std::index_sequence<I...>) const {
            return (match_term<AtDriver, I>(e, driver_index, idx[I]) && ...);
        }
        template <bool AtDriver, std::size_t I>
        bool match_term(Entity e, std::uint32_t driver_index, std::uint32_t& out) const {
            constexpr detail::TermKind kind = TraitsAt<I>::kind;
            if constexpr (kind == detail::TermKind::entity) {
                return true;
            } else {
                const auto& view = std::get<I>(views);
                if constexpr (kind == detail::TermKind::without) {
                    return view.index_of_alive(e) == NO_INDEX;
                } else if constexpr (kind == detail::TermKind::optional || kind == detail::TermKind::has) {
                    out = view.index_of_alive(e);
                    return true;
                } else {
                    if constexpr (AtDriver && REQUIRED == 1) {
                        out = driver_index;
                    } else {
                        out = view.index_of_alive(e);
                    }
                    if (out == NO_INDEX) return false;
                    if constexpr (kind == detail::TermKind::changed) {
                        return tick_is_newer(view.ticks[out], ticks.last_run, ticks.this_run);
                    } else {
                        return true;
                    }
                }
            }
        }

        Item fetch(Entity e, const Indices& idx) const {
            return fetch_data(e, idx, std::make_index_sequence<DATA.size()>{});
        }
        template <std::size_t... J>
        Item fetch_data(Entity e, const Indices& idx, std::index_sequence<J...>) const {
            return Item(fetch_term<DATA[J]>(e, idx[DATA[J]])...);
        }
        // In a dense-only pass every component term sits at the driver's index.
        Item fetch_dense(std::uint32_t i) const {
            return fetch_dense_data(i, std::make_index_sequence<DATA.size()>{});
        }
        template <std::size_t... J>
        Item fetch_dense_data(std::uint32_t i, std::index_sequence<J...>) const {
            return Item(fetch_term<DATA[J]>(
                TraitsAt<DATA[J]>::kind == detail::TermKind::entity ? driver[i] : Entity{}, i)...);
        }
        template <std::size_t I>
        typename TraitsAt<I>::Item fetch_term(Entity e, std::uint32_t d) const {
            using Tr = TraitsAt<I>;
            constexpr detail::TermKind kind = Tr::kind;
            if constexpr (kind == detail::TermKind::entity) {
                return e;
            } else if constexpr (kind == detail::TermKind::has) {
                return d != NO_INDEX;
            } else {
                const auto& view = std::get<I>(views);
                if constexpr (kind == detail::TermKind::required) {
                    if constexpr (Tr::writes) view.mark_changed(d, ticks.this_run);
                    return view.at(d);
                } else {
                    if (d == NO_INDEX) return nullptr;
                    if constexpr (Tr::writes) view.mark_changed(d, ticks.this_run);
                    return &view.at(d);
                }
            }
        }
    };

  public:
    class iterator {
      public:
        using value_type = Item;
        using difference_type = std::ptrdiff_t;
        iterator() = default;
        Item operator*() const {
            if constexpr (DENSE_ONLY) {
                return cursor_.fetch_dense(i_);
            } else {
                return cursor_.fetch(entity_, idx_);
            }
        }
        iterator& operator++() {
            ++i_;
            settle();
            return *this;
        }
        void operator++(int) { ++*this; }
        bool operator==(const iterator& o) const { return i_ == o.i_; }

      private:
        friend class Query;
        iterator(const Cursor& c, std::uint32_t i, std::uint32_t end) : cursor_(c), i_(i), end_(end) {
            settle();
        }
        explicit iterator(std::uint32_t end) : i_(end), end_(end) {}
        void settle() {
            if constexpr (!DENSE_ALL) {
                while (i_ < end_ && !cursor_.match_at(i_, entity_, idx_)) ++i_;
            }
        }
        Cursor cursor_;
        std::uint32_t i_ = 0;
        std::uint32_t end_ = 0;
        Entity entity_;
        Indices idx_{};
    };

    iterator begin() const { return iterator(cursor(), 0, extent()); }
    iterator end() const { return iterator(extent()); }

    template <class F>
    void each(F&& f) const {
        for (auto&& item : *this) {
            if constexpr (DATA.size() == 1) {
                f(item);
            } else {
                std::apply(f, item);
            }
        }
    }

    // The entity's item when it matches every term.
    MaybeItem get(Entity e) const {
        Indices idx{};
        if (empty_ || !world_->is_alive(e)) return MaybeItem{};
        const Cursor c = cursor();
        if (!c.match_entity(e, idx)) return MaybeItem{};
        return wrap(c.fetch(e, idx));
    }
    bool contains(Entity e) const {
        Indices idx{};
        return !empty_ && world_->is_alive(e) && cursor().match_entity(e, idx);
    }

    std::size_t count() const {
        std::size_t n = 0;
        for (auto it = begin(); it != end(); ++it) ++n;
        return n;
    }
    bool is_empty() const { return begin() == end(); }

    // The one matching item; nothing when none or several match.
    MaybeItem get_single() const {
        auto it = begin();
        if (it == end()) return MaybeItem{};
        auto next = it;
        ++next;
        if (next != end()) return MaybeItem{};
        return wrap(*it);
    }
    // The one matching item; throws std::logic_error when none or several match.
    Item single() const {
        auto it = begin();
        if (it == end()) throw std::logic_error("Query::single: no entity matches");
        auto next = it;
        ++next;
        if (next != end()) throw std::logic_error("Query::single: more than one entity matches");
        return *it;
    }

  private:
    template <std::size_t... I>
    void init_storages(std::index_sequence<I...>) {
        (init_storage<I>(), ...);
    }
    template <std::size_t I>
    void init_storage() {
        using Tr = TraitsAt<I>;
        if constexpr (Tr::kind != detail::TermKind::entity) {
            auto* s = world_->template storage_if<std::remove_cv_t<typename Tr::Component>>();
            std::get<I>(storages_) = s;
            if constexpr (detail::is_required_term<TermAt<I>>) {
                if (s == nullptr) {
                    empty_ = true;
                } else if (driver_entities_ == nullptr || s->size() < driver_entities_->size()) {
                    driver_entities_ = &s->entities();
                }
            }
        }
    }

    Cursor cursor() const {
        Cursor c;
        views_into(c, std::make_index_sequence<N>{});
        c.driver = driver_entities_ != nullptr ? driver_entities_->data() : nullptr;
        c.slots = &world_->entities();
        c.ticks = ticks_;
        return c;
    }
    template <std::size_t... I>
    void views_into(Cursor& c, std::index_sequence<I...>) const {
        ((view_into<I>(c)), ...);
    }
    template <std::size_t I>
    void view_into(Cursor& c) const {
        if constexpr (TraitsAt<I>::kind != detail::TermKind::entity) {
            if (auto* s = std::get<I>(storages_)) std::get<I>(c.views) = s->view();
        }
    }

    std::uint32_t extent() const {
        if (empty_) return 0;
        return static_cast<std::uint32_t>(driver_entities_ != nullptr ? driver_entities_->size()
                                                                      : world_->entities().slot_count());
    }

    static MaybeItem wrap(Item&& item) {
        if constexpr (std::is_reference_v<Item>) {
            return &item;
        } else {
            return MaybeItem(std::move(item));
        }
    }

    World* world_;
    SystemTicks ticks_;
    std::tuple<typename detail::TermStorage<Terms>::type...> storages_{};
    const std::vector<Entity>* driver_entities_ = nullptr;
    bool empty_ = false;
};

template <class... Terms>
Query<Terms...> World::query() {
    return Query<Terms...>(*this, SystemTicks{static_cast<Tick>(change_tick_ - MAX_TICK_AGE), change_tick_});
}

}  // namespace engine
