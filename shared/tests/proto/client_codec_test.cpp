/*
 * Checks the client message codec against bytes written out by hand. One table pairs each message
 * with its wire form and drives three tests: encoding must give those bytes, decoding must give
 * back the message and use up the bytes, and the table must contain every variant. Since both
 * directions are compared with the same fixed bytes, an error made alike in encoder and decoder
 * still shows. A last test reads a tag beyond the final variant.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <variant>

#include "common/bytes.h"
#include "proto/wire.h"

namespace game {
namespace {

using test::Bytes;
using test::bytes;
using M = ClientMessage;

struct ClientCase {
    std::string name;
    ClientMessage message;
    // Starts with the tag, which equals the variant's index, followed by the fields in declaration
    // order without names or padding.
    Bytes wire;
};

// Unsigned numbers up to 250 take one byte; marker 251, 252 or 253 announces two, four or eight
// little-endian bytes. Signed numbers are first mapped to 2n, or -2n - 1 when negative: 1000
// becomes 2000 and is written 251, 208, 7, while -3 becomes 5. Indices and corpse ids are
// unsigned, so 300 stays 300 and is written 251, 44, 1. Texts carry their length in bytes, and
// floats are always four raw bytes.
const ClientCase CASES[] = {
    {"Login", M::Login{"ann", "pw"}, bytes({{0, 3}, "ann", {2}, "pw"})},
    {"CreateAccount with empty texts", M::CreateAccount{"", ""}, {1, 0, 0}},
    {"ChangePassword", M::ChangePassword{"old", "new1"}, bytes({{2, 3}, "old", {4}, "new1"})},
    {"AdminListAccounts", M::AdminListAccounts{}, {3}},
    {"AdminCreateAccount", M::AdminCreateAccount{"bob", "x"}, bytes({{4, 3}, "bob", {1}, "x"})},
    {"AdminSetAdmin", M::AdminSetAdmin{"bob", true}, bytes({{5, 3}, "bob", {1}})},
    {"ListCharacters", M::ListCharacters{}, {6}},
    {"CreateCharacter", M::CreateCharacter{"Prof", "Warrior"}, bytes({{7, 4}, "Prof", {7}, "Warrior"})},
    {"SelectCharacter", M::SelectCharacter{"Prof"}, bytes({{8, 4}, "Prof"})},
    {"DeselectCharacter", M::DeselectCharacter{}, {9}},
    {"DeleteCharacter", M::DeleteCharacter{"Prof"}, bytes({{10, 4}, "Prof"})},
    {"Move east", M::Move{{1.0f, 0.0f}}, {11, 0, 0, 128, 63, 0, 0, 0, 0}},
    {"Move stop", M::Move{{0.0f, 0.0f}}, {11, 0, 0, 0, 0, 0, 0, 0, 0}},
    {"Move north", M::Move{{0.0f, -1.0f}}, {11, 0, 0, 0, 0, 0, 0, 128, 191}},
    {"Chat", M::Chat{"hi"}, {12, 2, 104, 105}},
    {"Chat empty", M::Chat{""}, {12, 0}},
    {"Chat counts bytes", M::Chat{"\xC3\xA9"}, {12, 2, 195, 169}},
    {"SetTarget clear", M::SetTarget{TargetType::None, "", false}, {13, 3, 0, 0}},
    {"SetTarget attack mob", M::SetTarget{TargetType::Mob, "17", true}, bytes({{13, 1, 2}, "17", {1}})},
    {"SetTarget node", M::SetTarget{TargetType::Node, "3,4", false}, bytes({{13, 4, 3}, "3,4", {0}})},
    {"AttackTarget", M::AttackTarget{}, {14}},
    {"BuyItem", M::BuyItem{"smith", "Bread", 1}, bytes({{15, 5}, "smith", {5}, "Bread", {2}})},
    {"SellItem", M::SellItem{"smith", 3}, bytes({{16, 5}, "smith", {3}})},
    {"VendorBuyback", M::VendorBuyback{"smith", 0}, bytes({{17, 5}, "smith", {0}})},
    {"InventoryMove", M::InventoryMove{2, 300, 5}, {18, 2, 251, 44, 1, 10}},
    {"UseItem with a u64 index", M::UseItem{4'294'967'296}, {19, 253, 0, 0, 0, 0, 1, 0, 0, 0}},
    {"CheatAddCoins", M::CheatAddCoins{1000}, {20, 251, 208, 7}},
    {"CheatAddCoins negative", M::CheatAddCoins{-1}, {20, 1}},
    {"EquipItem server chooses", M::EquipItem{3, ""}, {21, 3, 0}},
    {"EquipItem main hand", M::EquipItem{0, "MainHand"}, bytes({{21, 0, 8}, "MainHand"})},
    {"UnequipItem", M::UnequipItem{"Head"}, bytes({{22, 4}, "Head"})},
    {"MoveEquipment", M::MoveEquipment{"Finger1", "Finger2"}, bytes({{23, 7}, "Finger1", {7}, "Finger2"})},
    {"PlaceHouse", M::PlaceHouse{28, 482, HouseKind::Tavern, HouseFacing::East}, {24, 56, 251, 196, 3, 2, 1}},
    {"DemolishHouse", M::DemolishHouse{-1, 0}, {25, 1, 0}},
    {"ChestDeposit whole stack", M::ChestDeposit{1, 0}, {26, 1, 0}},
    {"ChestWithdraw one", M::ChestWithdraw{2, 1}, {27, 2, 2}},
    {"ChestDepositCoins", M::ChestDepositCoins{100}, {28, 200}},
    {"ChestWithdrawCoins everything",
     M::ChestWithdrawCoins{std::numeric_limits<int64_t>::max()},
     {29, 253, 254, 255, 255, 255, 255, 255, 255, 255}},
    {"OpenVendor", M::OpenVendor{"npc_1"}, bytes({{30, 5}, "npc_1"})},
    {"LootCorpse is not zigzag-mapped", M::LootCorpse{300}, {31, 251, 44, 1}},
    {"LootCorpseItem", M::LootCorpseItem{70'000, 2}, {32, 252, 112, 17, 1, 0, 2}},
    {"OpenHouseChest", M::OpenHouseChest{10, 20}, {33, 20, 40}},
    {"HouseChestDeposit", M::HouseChestDeposit{10, 20, 5, 0}, {34, 20, 40, 5, 0}},
    {"HouseChestWithdraw", M::HouseChestWithdraw{10, 20, 5, -3}, {35, 20, 40, 5, 5}},
    {"HouseChestDepositCoins", M::HouseChestDepositCoins{10, 20, 150}, {36, 20, 40, 251, 44, 1}},
    {"HouseChestWithdrawCoins",
     M::HouseChestWithdrawCoins{0, 0, std::numeric_limits<int64_t>::min()},
     {37, 0, 0, 253, 255, 255, 255, 255, 255, 255, 255, 255}},
    {"Logout", M::Logout{}, {38}},
};

TEST(ClientCodec, EncodesEveryVariantByteForByte) {
    for (const ClientCase& c : CASES) EXPECT_EQ(encode_client_message(c.message), c.wire) << c.name;
}

// A variant added without a table row fails here, so the encode and decode tests cannot silently
// skip it. The printed tag tells which row is needed.
TEST(ClientCodec, TableCoversEveryVariant) {
    bool seen[ClientMessage::VARIANT_COUNT] = {};
    for (const ClientCase& c : CASES) seen[c.message.value.index()] = true;
    for (uint32_t tag = 0; tag < ClientMessage::VARIANT_COUNT; ++tag) EXPECT_TRUE(seen[tag]) << "tag " << tag;
}

TEST(ClientCodec, ServerSideDecodeReadsWhatTheClientWrites) {
    for (const ClientCase& c : CASES) {
        auto result = decode_client_message(c.wire);
        auto* decoded = std::get_if<Decoded<ClientMessage>>(&result);
        // The message after the assertion is evaluated only on failure. That matters, because
        // std::get<WireError> throws when the result holds a decoded message.
        ASSERT_NE(decoded, nullptr) << c.name << ": " << to_text(std::get<WireError>(result));
        EXPECT_EQ(decoded->message, c.message) << c.name;
        // Comparing the used length catches a decoder that stops early or reads too far while
        // still producing the right fields.
        EXPECT_EQ(decoded->used, c.wire.size()) << c.name;
    }
}

TEST(ClientCodec, ServerSideDecodeRejectsUnknownTags) {
    // Logout has the last tag, 38, so 39 is the first value out of range.
    auto result = decode_client_message(Bytes{39});
    ASSERT_TRUE(std::holds_alternative<WireError>(result));
    EXPECT_EQ(to_text(std::get<WireError>(result)),
              "OtherString(\"invalid value: integer `39`, expected variant index 0 <= i < 39\")");
}

}  // namespace
}  // namespace game
