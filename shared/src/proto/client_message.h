/*
 * Defines the requests a client can send as plain value types, gathered in one variant.
 * ClientMessageVariants holds the payload structs, and ClientMessage inherits their names and
 * stores exactly one of them in value. A sender builds a payload and lets it convert to a message;
 * a receiver looks at which alternative is held. The types only carry data: ranges, names and
 * permissions are not checked here.
 */
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

#include "proto/types.h"

namespace game {

// The variants of ClientMessage, declared apart from it: std::variant asks whether an alternative is
// default-constructible, which a nested class with member initializers is not until its enclosing class
// is complete.
struct ClientMessageVariants {
    struct Login {
        std::string account;
        std::string password;
        bool operator==(const Login&) const = default;
    };
    struct CreateAccount {
        std::string account;
        std::string password;
        bool operator==(const CreateAccount&) const = default;
    };
    struct ChangePassword {
        std::string old_password;
        std::string new_password;
        bool operator==(const ChangePassword&) const = default;
    };
    // Has no fields because the variant position alone says what is asked; the other empty structs
    // work the same way.
    struct AdminListAccounts {
        bool operator==(const AdminListAccounts&) const = default;
    };
    // Carries the same fields as CreateAccount but stays a separate type, so it has its own tag, 4
    // instead of 1.
    struct AdminCreateAccount {
        std::string account;
        std::string password;
        bool operator==(const AdminCreateAccount&) const = default;
    };
    struct AdminSetAdmin {
        std::string account;
        // Holds the wanted state rather than a toggle, so one message type serves both directions
        // and repeating it asks for the same result.
        bool is_admin = false;
        bool operator==(const AdminSetAdmin&) const = default;
    };
    struct ListCharacters {
        bool operator==(const ListCharacters&) const = default;
    };
    struct CreateCharacter {
        std::string name;
        // The underscore is needed because class is a keyword.
        std::string class_;
        bool operator==(const CreateCharacter&) const = default;
    };
    struct SelectCharacter {
        std::string name;
        bool operator==(const SelectCharacter&) const = default;
    };
    struct DeselectCharacter {
        bool operator==(const DeselectCharacter&) const = default;
    };
    struct DeleteCharacter {
        std::string name;
        bool operator==(const DeleteCharacter&) const = default;
    };
    struct Move {
        Vec2 direction;  // unit vector, or (0, 0) to stop
        bool operator==(const Move&) const = default;
    };
    struct Chat {
        std::string text;
        bool operator==(const Chat&) const = default;
    };
    // A default-built value names no target and asks for no attack.
    struct SetTarget {
        TargetType target_type = TargetType::None;
        std::string target_id;
        bool attack = false;
        bool operator==(const SetTarget&) const = default;
    };
    // Names no target itself, so the receiver has to know it from elsewhere, unlike SetTarget,
    // which carries an id.
    struct AttackTarget {
        bool operator==(const AttackTarget&) const = default;
    };
    struct BuyItem {
        std::string npc_id;
        std::string item_name;
        // Item counts are signed 32-bit in these messages, so the type also admits zero and
        // negative values.
        int32_t amount = 0;
        bool operator==(const BuyItem&) const = default;
    };
    struct SellItem {
        std::string npc_id;
        // A fixed 64-bit width gives the index the same range on every platform, which size_t
        // would not.
        uint64_t index = 0;  // inventory slot
        bool operator==(const SellItem&) const = default;
    };
    struct VendorBuyback {
        std::string npc_id;
        uint64_t index = 0;  // position in the buy-back list
        bool operator==(const VendorBuyback&) const = default;
    };
    // Both positions travel with the amount, so the request can express moving part of a stack.
    struct InventoryMove {
        uint64_t from_index = 0;
        uint64_t to_index = 0;
        int32_t amount = 0;
        bool operator==(const InventoryMove&) const = default;
    };
    struct UseItem {
        uint64_t index = 0;
        bool operator==(const UseItem&) const = default;
    };
    struct CheatAddCoins {
        // Coin amounts are 64-bit throughout these messages, the same width as the prices in
        // items/prices.h.
        int64_t amount = 0;
        bool operator==(const CheatAddCoins&) const = default;
    };
    struct EquipItem {
        uint64_t index = 0;
        std::string slot;  // empty: the server chooses
        bool operator==(const EquipItem&) const = default;
    };
    struct UnequipItem {
        std::string slot;
        bool operator==(const UnequipItem&) const = default;
    };
    struct MoveEquipment {
        std::string from_slot;
        std::string to_slot;
        bool operator==(const MoveEquipment&) const = default;
    };
    // Carries a position, kind and facing but no width or height, so the Footprint that
    // house_spot_valid() takes needs its size from another source. The signed coordinates can name
    // tiles off the grid, which tile_kind() reads as water.
    struct PlaceHouse {
        int32_t tx = 0;
        int32_t ty = 0;
        HouseKind kind = HouseKind::House;
        HouseFacing facing = HouseFacing::South;
        bool operator==(const PlaceHouse&) const = default;
    };
    // Houses are addressed by tile coordinates here, not by an id.
    struct DemolishHouse {
        int32_t tx = 0;
        int32_t ty = 0;
        bool operator==(const DemolishHouse&) const = default;
    };
    // Needs no position, unlike HouseChestDeposit, because the world chest is a single shared one.
    struct ChestDeposit {
        uint64_t index = 0;
        int32_t amount = 0;  // 0: the whole stack
        bool operator==(const ChestDeposit&) const = default;
    };
    struct ChestWithdraw {
        uint64_t index = 0;
        int32_t amount = 0;  // 0: the whole stack
        bool operator==(const ChestWithdraw&) const = default;
    };
    struct ChestDepositCoins {
        int64_t amount = 0;
        bool operator==(const ChestDepositCoins&) const = default;
    };
    struct ChestWithdrawCoins {
        int64_t amount = 0;
        bool operator==(const ChestWithdrawCoins&) const = default;
    };
    struct OpenVendor {
        std::string npc_id;
        bool operator==(const OpenVendor&) const = default;
    };
    struct LootCorpse {
        uint32_t corpse_id = 0;
        bool operator==(const LootCorpse&) const = default;
    };
    // Adds an index to the corpse id to single out one entry, where LootCorpse names the corpse
    // alone.
    struct LootCorpseItem {
        uint32_t corpse_id = 0;
        uint64_t index = 0;
        bool operator==(const LootCorpseItem&) const = default;
    };
    struct OpenHouseChest {
        int32_t tx = 0;
        int32_t ty = 0;
        bool operator==(const OpenHouseChest&) const = default;
    };
    // Repeats the tile that OpenHouseChest also carries, so each request says by itself which
    // house chest it means.
    struct HouseChestDeposit {
        int32_t tx = 0;
        int32_t ty = 0;
        uint64_t index = 0;
        int32_t amount = 0;
        bool operator==(const HouseChestDeposit&) const = default;
    };
    struct HouseChestWithdraw {
        int32_t tx = 0;
        int32_t ty = 0;
        uint64_t index = 0;
        int32_t amount = 0;
        bool operator==(const HouseChestWithdraw&) const = default;
    };
    struct HouseChestDepositCoins {
        int32_t tx = 0;
        int32_t ty = 0;
        int64_t amount = 0;
        bool operator==(const HouseChestDepositCoins&) const = default;
    };
    struct HouseChestWithdrawCoins {
        int32_t tx = 0;
        int32_t ty = 0;
        int64_t amount = 0;
        bool operator==(const HouseChestWithdrawCoins&) const = default;
    };
    // The last alternative, at position 38. A new request goes after it, so that existing tags
    // keep their values.
    struct Logout {
        bool operator==(const Logout&) const = default;
    };

    // Compares no data and yields true for any two objects. It is needed because the defaulted
    // comparison in ClientMessage also compares its base, and would be deleted without it.
    bool operator==(const ClientMessageVariants&) const = default;
};

// A request from client to server. The variant position is the wire tag: never reorder.
struct ClientMessage : ClientMessageVariants {
    using Value =
        std::variant<Login, CreateAccount, ChangePassword, AdminListAccounts, AdminCreateAccount,
                     AdminSetAdmin, ListCharacters, CreateCharacter, SelectCharacter, DeselectCharacter,
                     DeleteCharacter, Move, Chat, SetTarget, AttackTarget, BuyItem, SellItem, VendorBuyback,
                     InventoryMove, UseItem, CheatAddCoins, EquipItem, UnequipItem, MoveEquipment, PlaceHouse,
                     DemolishHouse, ChestDeposit, ChestWithdraw, ChestDepositCoins, ChestWithdrawCoins,
                     OpenVendor, LootCorpse, LootCorpseItem, OpenHouseChest, HouseChestDeposit,
                     HouseChestWithdraw, HouseChestDepositCoins, HouseChestWithdrawCoins, Logout>;
    static constexpr uint32_t VARIANT_COUNT = std::variant_size_v<Value>;

    // Holds Login with empty strings after default construction, since a variant starts with its
    // first alternative. A default message is therefore a real request, not an empty marker.
    Value value;

    ClientMessage() = default;
    // Lets a variant stand where a message is expected: send(ClientMessage::Logout{}).
    template <class V>
    requires(!std::is_same_v<std::remove_cvref_t<V>, ClientMessage>) &&
        std::is_constructible_v<Value, V&&> ClientMessage(V&& v) : value(std::forward<V>(v)) {}

    // Two messages are equal only if they hold the same alternative and its fields match; Login
    // and CreateAccount with identical strings still differ.
    bool operator==(const ClientMessage&) const = default;
};

// Adding or removing an alternative stops the build until this count is changed as well. Swapping
// two alternatives keeps the count at 39, so the check does not notice a reorder.
static_assert(ClientMessage::VARIANT_COUNT == 39);

}  // namespace game
