#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

#include <glm/vec3.hpp>

namespace client {

// The variants of EntityId, declared apart from it so std::variant sees complete types.
struct EntityIdVariants {
    struct Player {
        std::string key;  // character key of the snapshot
        bool operator==(const Player&) const = default;
    };
    struct Mob {
        uint32_t id = 0;
        bool operator==(const Mob&) const = default;
    };
    struct Npc {
        std::string id;
        bool operator==(const Npc&) const = default;
    };
    struct Node {  // a resource-node tile; only ever a pick result
        int32_t tx = 0;
        int32_t ty = 0;
        bool operator==(const Node&) const = default;
    };
    struct House {
        int32_t tx = 0;
        int32_t ty = 0;
        bool operator==(const House&) const = default;
    };
    struct Chest {
        bool operator==(const Chest&) const = default;
    };
    struct Corpse {
        uint32_t id = 0;
        bool operator==(const Corpse&) const = default;
    };
    bool operator==(const EntityIdVariants&) const = default;
};

// Identity of a world thing: a component of every actor and the value of a pick.
struct EntityId : EntityIdVariants {
    using Value = std::variant<Player, Mob, Npc, Node, House, Chest, Corpse>;
    Value value;

    EntityId() = default;
    template <class V>
    requires(!std::is_same_v<std::remove_cvref_t<V>, EntityId>) &&
        std::is_constructible_v<Value, V&&> EntityId(V&& v) : value(std::forward<V>(v)) {}

    bool operator==(const EntityId&) const = default;
};

// The server's position of an actor (y the ground height there); others read it as the actor's position.
struct RenderTarget {
    glm::vec3 position{0.0f};
};

}  // namespace client

template <>
struct std::hash<client::EntityId> {
    std::size_t operator()(const client::EntityId& id) const noexcept {
        const std::size_t payload = std::visit(
            [](const auto& v) -> std::size_t {
                using V = std::remove_cvref_t<decltype(v)>;
                if constexpr (requires { v.key; }) {
                    return std::hash<std::string>{}(v.key);
                } else if constexpr (std::is_same_v<V, client::EntityId::Npc>) {
                    return std::hash<std::string>{}(v.id);
                } else if constexpr (requires { v.tx; }) {
                    return std::hash<uint64_t>{}(static_cast<uint64_t>(static_cast<uint32_t>(v.tx)) << 32 |
                                                 static_cast<uint32_t>(v.ty));
                } else if constexpr (requires { v.id; }) {
                    return std::hash<uint32_t>{}(v.id);
                } else {
                    return 0;
                }
            },
            id.value);
        return payload * 31 + id.value.index();
    }
};
