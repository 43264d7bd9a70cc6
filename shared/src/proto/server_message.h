/*
 * Defines what the server can tell a client, as one variant wrapped in a message type. Sending
 * writes the position of the held alternative and then its fields; receiving reads the position,
 * checks it against the number of alternatives, emplaces that alternative and fills it in place. A
 * new kind of message therefore needs its struct, a place at the end of the variant list and a
 * raised count in the assertion at the bottom. The structs are inherited by the message type, so
 * code can name them as ServerMessage::Chat.
 */
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "equipment/stats.h"
#include "inventory/inventory.h"
#include "proto/records.h"
#include "proto/types.h"

namespace game {

// The variants of ServerMessage, declared apart from it: std::variant asks whether an alternative is
// default-constructible, which a nested class with member initializers is not until its enclosing class
// is complete.
struct ServerMessageVariants {
    struct ConnectOk {
        std::string protocol_version;
        bool account_creation_open = false;
        bool operator==(const ConnectOk&) const = default;
    };
    struct ConnectFail {
        std::string reason;
        bool operator==(const ConnectFail&) const = default;
    };
    struct LoginOk {
        std::vector<CharacterSummary> characters;
        bool is_admin = false;
        uint32_t max_characters = 0;
        bool operator==(const LoginOk&) const = default;
    };
    struct LoginFail {
        std::string reason;
        bool operator==(const LoginFail&) const = default;
    };
    // Has the same fields as LoginOk but stays a type of its own: they sit at positions 4 and 2,
    // and the position is how a receiver tells the two replies apart.
    struct CreateAccountOk {
        std::vector<CharacterSummary> characters;
        bool is_admin = false;
        uint32_t max_characters = 0;
        bool operator==(const CreateAccountOk&) const = default;
    };
    struct CreateAccountFail {
        std::string reason;
        bool operator==(const CreateAccountFail&) const = default;
    };
    struct AdminStatus {
        bool is_admin = false;
        bool operator==(const AdminStatus&) const = default;
    };
    // Carries no fields, so the variant position is the whole information. Replies to other
    // requests have their own empty types for the same reason.
    struct PasswordChangeOk {
        bool operator==(const PasswordChangeOk&) const = default;
    };
    struct PasswordChangeFail {
        std::string reason;
        bool operator==(const PasswordChangeFail&) const = default;
    };
    struct AdminAccounts {
        std::vector<AdminAccountInfo> accounts;
        bool operator==(const AdminAccounts&) const = default;
    };
    struct AdminActionFail {
        std::string reason;
        bool operator==(const AdminActionFail&) const = default;
    };
    struct CharacterList {
        std::vector<CharacterSummary> characters;
        uint32_t max_characters = 0;
        std::vector<std::string> unlocked_classes;
        bool operator==(const CharacterList&) const = default;
    };
    struct CreateCharacterOk {
        bool operator==(const CreateCharacterOk&) const = default;
    };
    struct CreateCharacterFail {
        std::string reason;
        bool operator==(const CreateCharacterFail&) const = default;
    };
    struct SelectCharacterOk {
        bool operator==(const SelectCharacterOk&) const = default;
    };
    struct SelectCharacterFail {
        std::string reason;
        bool operator==(const SelectCharacterFail&) const = default;
    };
    struct DeleteCharacterOk {
        bool operator==(const DeleteCharacterOk&) const = default;
    };
    struct DeleteCharacterFail {
        std::string reason;
        bool operator==(const DeleteCharacterFail&) const = default;
    };
    struct WorldState {
        // Held inline, so a ServerMessage is at least as large as a whole WorldSnapshot.
        // decode_message charges that size up front, even when the message turns out to be an
        // empty reply.
        WorldSnapshot data;
        bool operator==(const WorldState&) const = default;
    };
    struct Chat {
        std::string sender;
        std::string text;
        int64_t time = 0;  // UNIX seconds
        // The trailing underscore is needed because private is a C++ keyword.
        bool private_ = false;
        bool operator==(const Chat&) const = default;
    };
    struct Attack {
        // None is the fourth enumerator, value 3, so a zeroed byte would mean Player instead. The
        // explicit initializer keeps a fresh Attack from naming a player on either side.
        TargetType attacker_type = TargetType::None;
        // Text for every attacker type, while WorldSnapshot keys its mobs by uint32_t: looking a
        // mob up there takes a conversion first.
        std::string attacker_id;
        TargetType target_type = TargetType::None;
        std::string target_id;
        int32_t damage = 0;
        std::string weapon_image;
        Vec2 attacker_pos;
        Vec2 target_pos;
        bool operator==(const Attack&) const = default;
    };
    struct Heal {
        TargetType target_type = TargetType::None;
        std::string target_id;
        int32_t amount = 0;
        Vec2 target_pos;
        bool operator==(const Heal&) const = default;
    };
    struct Xp {
        int32_t amount = 0;
        Vec2 target_pos;
        bool operator==(const Xp&) const = default;
    };
    struct PlayerData {
        Inventory inventory;
        EquipmentMap equipment;
        Stats stats;
        int64_t coins = 0;
        bool operator==(const PlayerData&) const = default;
    };
    struct BuyItemFail {
        std::string reason;
        bool operator==(const BuyItemFail&) const = default;
    };
    struct GatherStart {
        int32_t tx = 0;
        int32_t ty = 0;
        float duration_secs = 0.0f;
        bool operator==(const GatherStart&) const = default;
    };
    struct PlaceHouseFail {
        std::string reason;
        bool operator==(const PlaceHouseFail&) const = default;
    };
    struct DemolishHouseFail {
        std::string reason;
        bool operator==(const DemolishHouseFail&) const = default;
    };
    struct GatherEnd {
        std::string item;
        int32_t amount = 0;
        bool operator==(const GatherEnd&) const = default;
    };
    struct VendorStock {
        std::string npc_id;
        std::vector<StockEntry> stock;
        std::vector<BuybackEntry> buyback;
        bool operator==(const VendorStock&) const = default;
    };
    struct CorpseLoot {
        // Has the same type as the keys of WorldSnapshot::corpses, so it can be used there
        // directly; the corpse may be absent from a given snapshot, so a lookup has to allow for a
        // miss.
        uint32_t corpse_id = 0;
        std::vector<ItemStack> items;
        int64_t coins = 0;
        bool operator==(const CorpseLoot&) const = default;
    };
    struct CorpseLootFail {
        std::string reason;
        bool operator==(const CorpseLootFail&) const = default;
    };
    struct HouseChest {
        int32_t tx = 0;
        int32_t ty = 0;
        Inventory items;
        int64_t coins = 0;
        bool operator==(const HouseChest&) const = default;
    };
    struct HouseChestFail {
        std::string reason;
        bool operator==(const HouseChestFail&) const = default;
    };

    // The defaulted comparison of ServerMessage also compares its base, so this empty struct needs
    // an operator of its own; without it the derived one would be deleted. With no fields to
    // compare, it yields true.
    bool operator==(const ServerMessageVariants&) const = default;
};

// A message from server to client. The variant position is the wire tag: never reorder.
struct ServerMessage : ServerMessageVariants {
    using Value =
        std::variant<ConnectOk, ConnectFail, LoginOk, LoginFail, CreateAccountOk, CreateAccountFail,
                     AdminStatus, PasswordChangeOk, PasswordChangeFail, AdminAccounts, AdminActionFail,
                     CharacterList, CreateCharacterOk, CreateCharacterFail, SelectCharacterOk,
                     SelectCharacterFail, DeleteCharacterOk, DeleteCharacterFail, WorldState, Chat, Attack,
                     Heal, Xp, PlayerData, BuyItemFail, GatherStart, PlaceHouseFail, DemolishHouseFail,
                     GatherEnd, VendorStock, CorpseLoot, CorpseLootFail, HouseChest, HouseChestFail>;
    // Follows the list above by itself. Valid positions run from 0 (ConnectOk) to VARIANT_COUNT -
    // 1, which is 33 (HouseChestFail).
    static constexpr uint32_t VARIANT_COUNT = std::variant_size_v<Value>;

    Value value;

    // Leaves the value holding an empty ConnectOk, the first alternative. decode_message relies on
    // this to create the message before it knows which alternative the payload holds, so the first
    // alternative must stay default-constructible.
    ServerMessage() = default;
    // Lets a variant stand where a message is expected.
    template <class V>
    requires(!std::is_same_v<std::remove_cvref_t<V>, ServerMessage>) &&
        std::is_constructible_v<Value, V&&> ServerMessage(V&& v) : value(std::forward<V>(v)) {}

    // Two messages are equal only if they hold the same alternative and its fields match;
    // CreateCharacterOk and DeleteCharacterOk differ though both are empty.
    bool operator==(const ServerMessage&) const = default;
};

// Stops the build when an alternative is added or removed without this number being changed too.
// It sees only the count: swapping two entries, say Heal at 21 and Xp at 22, still passes yet
// changes the meaning of both tags.
static_assert(ServerMessage::VARIANT_COUNT == 34);

}  // namespace game
