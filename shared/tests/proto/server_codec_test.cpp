/*
 * Checks the server message codec against hand-written bytes, mainly from the receiving side. A
 * table of wire bytes and messages is decoded, encoded again and checked for covering every
 * variant; its largest row is a world snapshot with an entry in each collection. Further tests
 * build single payloads from byte pieces to fix finer rules: trailing bytes, repeated map keys,
 * signedness and optional values. The rest feeds in broken or oversized payloads and compares the
 * exact error texts, using two helpers that reduce a decode to its message or its error text.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <variant>

#include "common/bytes.h"
#include "proto/wire.h"
#include "proto/wire_codec.h"

namespace game {
namespace {

using test::Bytes;
using test::bytes;
using M = ServerMessage;

// "Bread", 3 of at most 20, "Food".
const Bytes BREAD_WIRE = {5, 66, 114, 101, 97, 100, 6, 40, 4, 70, 111, 111, 100};
// Must stay in step with BREAD_WIRE, which is spliced into inventories and corpse loot below. Both
// amounts are signed, so 3 and 20 appear as 6 and 40.
const ItemStack BREAD{"Bread", 3, 20, "Food"};

// Floats bypass the variable-length integers and are four little-endian bytes: 1.0f is 0x3F800000,
// so the bytes end in 128, 63.
const Bytes F32_ONE = {0, 0, 128, 63};
const Bytes F32_ZERO = {0, 0, 0, 0};
const Bytes VEC_ZERO = {0, 0, 0, 0, 0, 0, 0, 0};

// Field by field the counterpart of ONE_OF_EVERYTHING_WIRE; change both together. Each map gets a
// single entry, because with more the encoded order would depend on the map.
WorldSnapshot one_of_everything() {
    WorldSnapshot s;
    // The numbers 1 and -1 after the class both end up as byte 1 on the wire: the first is
    // unsigned, the second signed and mapped from -1 to 1.
    s.characters["a:b"] = CharacterSnapshot{"a:b", "a", "b", "Rogue", 1,     -1,   {1.0f, 0.0f},     {},
                                            1.0f,  10,  10,  1.5,     false, true, {{"Head", "Cap"}}};
    // The id is written twice, once as the map key and once inside the record, and 300 needs
    // marker 251 both times.
    s.mobs[300] = MobSnapshot{300, "Rat", MobKind::Lich, {}, 0.0f, 5, 5, -1};
    s.npcs["smith"] = NpcSnapshot{"smith", "Smith", 1, {}, 0.0f, true};
    // Doubled for the sign, the time becomes 3'400'000'000. That still fits in 32 unsigned bits,
    // so the encoder uses marker 252 and four bytes although the field has 64 bits.
    s.chat_log = {ChatEntry{"ann", "hi", 1'700'000'000}};
    s.depleted_nodes = {DepletedNode{5, 6, 2.0f}};
    s.houses = {HouseSnapshot{28, 482, HouseKind::Tavern, HouseFacing::East, "ann", "bob"}};
    // One empty and one filled slot cover both forms of an optional: a single 0, or a 1 followed
    // by the stack. The 15 is unsigned and stays 15, while the signed 7 becomes 14.
    s.chest = ChestSnapshot{{}, Inventory{{std::nullopt, BREAD}, 15}, 7};
    s.corpses[2] = CorpseSnapshot{2, MobKind::Goblin, "Gob", {}, "ann", {BREAD}, 3};
    s.full = false;
    s.houses_rev = 1;
    // Revisions are unsigned, so 300 is written as 251, 44, 1 without doubling.
    s.chest_rev = 300;
    return s;
}

// With everything empty, the tag is followed by eight zeros: seven counts and the marker of the
// absent chest. Then come 1 for the full flag and two zero revisions.
WorldSnapshot smallest_snapshot() {
    WorldSnapshot s;
    s.full = true;
    return s;
}

// The order of the pieces is the wire format itself. A map is a count followed by key and record
// for each entry, a list is a count followed by its records, and the chest starts with a presence
// byte.
const Bytes ONE_OF_EVERYTHING_WIRE = bytes({
    {18},
    // characters
    {1, 3},
    "a:b",
    {3},
    "a:b",
    {1},
    "a",
    {1},
    "b",
    {5},
    "Rogue",
    {1, 1},
    F32_ONE,
    F32_ZERO,
    VEC_ZERO,
    F32_ONE,
    {20, 20},
    {1, 0, 0, 0, 0, 0, 0, 248, 63},
    {0, 1},
    {1, 4},
    "Head",
    {3},
    "Cap",
    // mobs
    {1, 251, 44, 1, 251, 44, 1, 3},
    "Rat",
    {11},
    VEC_ZERO,
    F32_ZERO,
    {10, 10, 1},
    // npcs
    {1, 5},
    "smith",
    {5},
    "smith",
    {5},
    "Smith",
    {1},
    VEC_ZERO,
    F32_ZERO,
    {1},
    // chat_log
    {1, 3},
    "ann",
    {2},
    "hi",
    {252, 0, 226, 167, 202},
    // depleted_nodes
    {1, 10, 12, 0, 0, 0, 64},
    // houses
    {1, 56, 251, 196, 3, 2, 1, 3},
    "ann",
    {3},
    "bob",
    // chest
    {1},
    VEC_ZERO,
    {2, 0, 1},
    BREAD_WIRE,
    {15, 14},
    // corpses
    {1, 2, 2, 1, 3},
    "Gob",
    VEC_ZERO,
    {3},
    "ann",
    {1},
    BREAD_WIRE,
    {6},
    // full, houses_rev, chest_rev
    {0, 1, 251, 44, 1},
});

// Both directions use the same row: decoding goes from wire to message, encoding from message to
// wire.
struct ServerCase {
    std::string name;
    Bytes wire;
    ServerMessage message;
};

const CharacterSummary PROF{"Prof", "Warrior", 3, {{"MainHand", "Sword01"}}};
// In {3, 1, 8} the 3 is the unsigned level, the 1 counts the equipment entries and the 8 is the
// length of "MainHand".
const Bytes PROF_WIRE = bytes({{4}, "Prof", {7}, "Warrior", {3, 1, 8}, "MainHand", {7}, "Sword01"});

// Small numbers show which fields are signed: an Xp amount of 25 is written as 50 and house chest
// coins of -5 as 9, while the LoginOk limit 4 stays 4. In PlayerData the final 1234 doubles to
// 2468, which is 9 * 256 + 164 and therefore 251, 164, 9.
const ServerCase CASES[] = {
    {"ConnectOk", {0, 6, 48, 46, 49, 57, 46, 48, 1}, M::ConnectOk{"0.19.0", true}},
    {"ConnectFail", bytes({{1, 4}, "full"}), M::ConnectFail{"full"}},
    {"LoginOk empty", {2, 0, 0, 2}, M::LoginOk{{}, false, 2}},
    {"LoginOk with a character", bytes({{2, 1}, PROF_WIRE, {1, 4}}), M::LoginOk{{PROF}, true, 4}},
    {"LoginFail", bytes({{3, 3}, "bad"}), M::LoginFail{"bad"}},
    {"CreateAccountOk", bytes({{4, 1}, PROF_WIRE, {1, 3}}), M::CreateAccountOk{{PROF}, true, 3}},
    {"CreateAccountFail", bytes({{5, 5}, "taken"}), M::CreateAccountFail{"taken"}},
    {"AdminStatus true", {6, 1}, M::AdminStatus{true}},
    {"AdminStatus false", {6, 0}, M::AdminStatus{false}},
    {"PasswordChangeOk", {7}, M::PasswordChangeOk{}},
    {"PasswordChangeFail", bytes({{8, 5}, "wrong"}), M::PasswordChangeFail{"wrong"}},
    {"AdminAccounts", bytes({{9, 2, 3}, "ann", {1, 2, 3}, "bob", {0, 251, 44, 1}}),
     M::AdminAccounts{{{"ann", true, 2}, {"bob", false, 300}}}},
    {"AdminActionFail", bytes({{10, 2}, "no"}), M::AdminActionFail{"no"}},
    {"CharacterList",
     {11, 0, 4, 1, 7, 87, 97, 114, 114, 105, 111, 114},
     M::CharacterList{{}, 4, {"Warrior"}}},
    {"CreateCharacterOk", {12}, M::CreateCharacterOk{}},
    {"CreateCharacterFail", bytes({{13, 1}, "x"}), M::CreateCharacterFail{"x"}},
    {"SelectCharacterOk", {14}, M::SelectCharacterOk{}},
    {"SelectCharacterFail", bytes({{15, 1}, "y"}), M::SelectCharacterFail{"y"}},
    {"DeleteCharacterOk", {16}, M::DeleteCharacterOk{}},
    {"DeleteCharacterFail", bytes({{17, 1}, "z"}), M::DeleteCharacterFail{"z"}},
    {"WorldState smallest", {18, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0}, M::WorldState{smallest_snapshot()}},
    {"WorldState one of everything", ONE_OF_EVERYTHING_WIRE, M::WorldState{one_of_everything()}},
    {"Chat", bytes({{19, 3}, "ann", {2}, "hi", {1, 1}}), M::Chat{"ann", "hi", -1, true}},
    {"Attack",
     bytes({{20, 1, 3}, "300", {0, 3}, "a:b", {24, 7}, "Sword01", F32_ONE, F32_ZERO, F32_ZERO, F32_ONE}),
     M::Attack{TargetType::Mob, "300", TargetType::Player, "a:b", 12, "Sword01", {1.0f, 0.0f}, {0.0f, 1.0f}}},
    {"Heal", bytes({{21, 0, 3}, "a:b", {10}, VEC_ZERO}), M::Heal{TargetType::Player, "a:b", 5, {}}},
    {"Xp", {22, 50, 0, 0, 0, 0, 0, 0, 0, 0}, M::Xp{25, {}}},
    {"PlayerData",
     bytes({{23, 1, 1},
            BREAD_WIRE,
            {1, 1, 8},
            "MainHand",
            {7},
            "Sword01",
            {10, 10, 0, 10, 1, 2, 8, 100},
            {0, 0, 32, 64},
            {251, 164, 9}}),
     M::PlayerData{
         Inventory{{BREAD}, 1}, {{"MainHand", "Sword01"}}, Stats{5, 5, 0, 5, {{1, 4}}, 50, 2.5f}, 1234}},
    {"BuyItemFail", bytes({{24, 4}, "poor"}), M::BuyItemFail{"poor"}},
    {"GatherStart", {25, 10, 12, 0, 0, 0, 64}, M::GatherStart{5, 6, 2.0f}},
    {"PlaceHouseFail", bytes({{26, 2}, "no"}), M::PlaceHouseFail{"no"}},
    {"DemolishHouseFail", bytes({{27, 2}, "no"}), M::DemolishHouseFail{"no"}},
    {"GatherEnd", bytes({{28, 3}, "Log", {4}}), M::GatherEnd{"Log", 2}},
    {"VendorStock",
     bytes({{29, 5},
            "smith",
            {2, 5},
            "Bread",
            {10, 1, 0, 10},
            "House_Deed",
            {0, 0, 1, 3},
            "Log",
            {40, 1, 3},
            "Cap",
            {2, 6}}),
     M::VendorStock{
         "smith", {{"Bread", 5, true, {}}, {"House_Deed", 0, false, {{"Log", 20}}}}, {{"Cap", 1, 3}}}},
    {"CorpseLoot", bytes({{30, 251, 44, 1, 1}, BREAD_WIRE, {0}}), M::CorpseLoot{300, {BREAD}, 0}},
    {"CorpseLootFail", bytes({{31, 2}, "no"}), M::CorpseLootFail{"no"}},
    {"HouseChest", {32, 56, 251, 196, 3, 0, 0, 9}, M::HouseChest{28, 482, Inventory{{}, 0}, -5}},
    {"HouseChestFail", bytes({{33, 2}, "no"}), M::HouseChestFail{"no"}},
};

// The decoded message, or the failing test's reason.
ServerMessage decode_ok(const Bytes& wire) {
    // ADD_FAILURE records the error without leaving the function, so an empty message is returned
    // to satisfy the caller. A caller that then asks for another variant gets an exception from
    // std::get.
    auto result = decode_server_message(wire);
    if (auto* error = std::get_if<WireError>(&result)) {
        ADD_FAILURE() << "decode failed: " << to_text(*error);
        return {};
    }
    return std::get<Decoded<ServerMessage>>(result).message;
}

std::string decode_error(const Bytes& wire) {
    auto result = decode_server_message(wire);
    if (auto* error = std::get_if<WireError>(&result)) return to_text(*error);
    // No expected error has this text, so a payload that decodes by mistake fails the comparison
    // with a readable reason.
    return "decoded without error";
}

TEST(ServerCodec, DecodesEveryVariantFromHandWrittenBytes) {
    for (const ServerCase& c : CASES) {
        auto result = decode_server_message(c.wire);
        auto* decoded = std::get_if<Decoded<ServerMessage>>(&result);
        ASSERT_NE(decoded, nullptr) << c.name << ": " << to_text(std::get<WireError>(result));
        EXPECT_EQ(decoded->message, c.message) << c.name;
        // Without this check a decoder could return the right message and still leave part of the
        // payload unread, since leftover bytes are no error.
        EXPECT_EQ(decoded->used, c.wire.size()) << c.name;
    }
}

// The variant index serves as the tag. A variant without a row would escape both table-driven
// tests, so its absence is reported here.
TEST(ServerCodec, TableCoversEveryVariant) {
    bool seen[ServerMessage::VARIANT_COUNT] = {};
    for (const ServerCase& c : CASES) seen[c.message.value.index()] = true;
    for (uint32_t tag = 0; tag < ServerMessage::VARIANT_COUNT; ++tag) EXPECT_TRUE(seen[tag]) << "tag " << tag;
}

TEST(ServerCodec, ServerSideEncodeWritesTheSameBytes) {
    // Every map in the table holds at most one entry, so the wire order is fixed.
    for (const ServerCase& c : CASES) EXPECT_EQ(encode_server_message(c.message), c.wire) << c.name;
}

TEST(ServerCodec, BytesAfterTheMessageAreIgnored) {
    // Tag 7 has no fields, so the message ends after one byte. The rest could not be read as
    // messages: 99 is no valid tag and 255 is a reserved marker.
    auto result = decode_server_message(Bytes{7, 99, 255, 0});
    auto* decoded = std::get_if<Decoded<ServerMessage>>(&result);
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(decoded->message, ServerMessage{M::PasswordChangeOk{}});
    EXPECT_EQ(decoded->used, 1u);
}

TEST(ServerCodec, RepeatedMapKeysKeepTheLastEntry) {
    // Two mobs with id 1 (levels 1 and 2), then equal revisions.
    Bytes mob1 = bytes({{1, 1, 1}, "A", {0}, VEC_ZERO, F32_ZERO, {2, 2, 2}});
    // Differs from the first mob in name, kind and numbers, so a mix of the two records would
    // show. The bytes 4, 4, 4 stand for the signed values 2, 2, 2.
    Bytes mob2 = bytes({{1, 1, 1}, "B", {3}, VEC_ZERO, F32_ZERO, {4, 4, 4}});
    // After tag 18 come zero characters and two mobs. The tail holds six zeros for the sections
    // from npcs to corpses, then the full flag and two revisions.
    Bytes wire = bytes({{18, 0, 2}, mob1, mob2, {0, 0, 0, 0, 0, 0, 1, 0, 0}});
    ServerMessage message = decode_ok(wire);
    // This is a reference into the decoded message, which is why the message is kept in a named
    // variable.
    const auto& mobs = std::get<M::WorldState>(message.value).data.mobs;
    ASSERT_EQ(mobs.size(), 1u);
    EXPECT_EQ(mobs.at(1), (MobSnapshot{1, "B", MobKind::Ghoul, {}, 0.0f, 2, 2, 2}));

    // The same for an equipment map of a character summary.
    Bytes list =
        bytes({{11, 1, 1}, "P", {1}, "R", {1, 2, 4}, "Head", {1}, "x", {4}, "Head", {1}, "y", {2, 0}});
    // Takes the list by value, because the message returned by decode_ok is gone at the end of
    // this statement.
    auto characters = std::get<M::CharacterList>(decode_ok(list).value).characters;
    ASSERT_EQ(characters.size(), 1u);
    EXPECT_EQ(characters[0].equipment, (EquipmentMap{{"Head", "y"}}));
}

TEST(ServerCodec, MobLevelIsSignedWhileCharacterAndNpcLevelsAreNot) {
    Bytes mob =
        bytes({{18, 0, 1, 1, 1, 1}, "A", {0}, VEC_ZERO, F32_ZERO, {2, 2, 1}, {0, 0, 0, 0, 0, 0, 1, 0, 0}});
    // The last byte of {2, 2, 1} is the level. Read as signed, 1 means -1; the npc below has the
    // same byte 1 as its level and gets 1.
    EXPECT_EQ(std::get<M::WorldState>(decode_ok(mob).value).data.mobs.at(1).level, -1);
    Bytes npc = bytes(
        {{18, 0, 0, 1, 1}, "n", {1}, "n", {1}, "N", {1}, VEC_ZERO, F32_ZERO, {0}, {0, 0, 0, 0, 0, 1, 0, 0}});
    EXPECT_EQ(std::get<M::WorldState>(decode_ok(npc).value).data.npcs.at("n").level, 1u);
}

TEST(ServerCodec, FoodBuffEndIsAnOptionalDouble) {
    // Builds a world state with one character and splices the given bytes in where the optional
    // belongs: a lone 0, or a 1 and eight raw bytes. All that follows is fixed, so a wrong length
    // would shift the later fields.
    auto character = [](Bytes food) {
        return bytes({{18, 1, 1},
                      "k",
                      {1},
                      "k",
                      {0, 0, 0, 1, 1},
                      VEC_ZERO,
                      VEC_ZERO,
                      F32_ZERO,
                      {2, 2},
                      food,
                      {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0}});
    };
    // The return type is deduced as a value, so the optional is copied out before the temporary
    // message passed in is destroyed.
    auto food_of = [](const ServerMessage& m) {
        return std::get<M::WorldState>(m.value).data.characters.at("k").food_buff_end;
    };
    EXPECT_EQ(food_of(decode_ok(character({0}))), std::nullopt);
    EXPECT_EQ(food_of(decode_ok(character({1, 0, 0, 0, 0, 0, 0, 248, 63}))), 1.5);
}

// The error is compared as complete text, so the wording and the type names in it are part of what
// is tested.
struct ErrorCase {
    std::string name;
    Bytes wire;
    std::string error;
};

TEST(ServerCodec, ReportsEachKindOfBrokenPayload) {
    // "additional" is the number of bytes missing from the current read, not from the whole
    // message. "Xp cut inside its position" leaves five bytes for two floats: the first float
    // takes four, the second finds one and reports 3.
    const std::string end1 = "UnexpectedEnd { additional: 1 }";
    const std::string tag34 =
        "OtherString(\"invalid value: integer `34`, expected variant index 0 <= i < 34\")";
    // A world state whose only record is one house with the given kind and facing tags.
    auto house = [](int kind, int facing) {
        // Everything around the two tags is valid and complete, so an error can only come from the
        // kind or the facing.
        return bytes({{18, 0, 0, 0, 0, 0, 1, 0, 0, kind, facing, 0, 0, 0, 0, 1, 0, 0}});
    };
    // Integer markers are judged by width before the value counts: 253 followed by zeros is
    // refused for a 32-bit tag although the number would be 0. The same marker 254 is named I128
    // in a signed field and U128 in an unsigned one. In the last row 0xC3 opens a two-byte
    // character, but 0x28 cannot continue it, hence one invalid byte after zero valid ones.
    const ErrorCase cases[] = {
        {"empty payload", {}, end1},
        {"AdminStatus without its bool", {6}, end1},
        {"AdminStatus bool 2", {6, 2}, "InvalidBooleanValue(2)"},
        {"tag 34", {34}, tag34},
        {"tag 200",
         {200},
         "OtherString(\"invalid value: integer `200`, expected variant index 0 <= i < 34\")"},
        {"tag with marker 253",
         {253, 0, 0, 0, 0, 0, 0, 0, 0},
         "InvalidIntegerType { expected: U32, found: U64 }"},
        {"Attack attacker_type 6", bytes({{20, 6, 0}}),
         "OtherString(\"invalid value: integer `6`, expected variant index 0 <= i < 6\")"},
        {"Heal target_type 6", bytes({{21, 6}}),
         "OtherString(\"invalid value: integer `6`, expected variant index 0 <= i < 6\")"},
        {"mob kind 12", bytes({{18, 0, 1, 1, 1, 1}, "A", {12}}),
         "OtherString(\"invalid value: integer `12`, expected variant index 0 <= i < 12\")"},
        {"house kind 3", house(3, 0),
         "OtherString(\"invalid value: integer `3`, expected variant index 0 <= i < 3\")"},
        {"house facing 2", house(0, 2),
         "OtherString(\"invalid value: integer `2`, expected variant index 0 <= i < 2\")"},
        {"chest marker 2",
         {18, 0, 0, 0, 0, 0, 0, 2},
         "UnexpectedVariant { type_name: \"Option<T>\", allowed: Range { min: 0, max: 1 }, found: 2 }"},
        {"Xp amount i32 with marker 254", {22, 254}, "InvalidIntegerType { expected: I32, found: I128 }"},
        {"Chat time i64 with marker 255", bytes({{19, 0, 0, 255}}),
         "InvalidIntegerType { expected: I64, found: Reserved }"},
        {"LoginOk limit u32 with marker 253",
         {2, 0, 0, 253},
         "InvalidIntegerType { expected: U32, found: U64 }"},
        {"list count with marker 255", {9, 255}, "InvalidIntegerType { expected: Usize, found: Reserved }"},
        {"map count with marker 254", {18, 254}, "InvalidIntegerType { expected: Usize, found: U128 }"},
        {"text length with marker 254", {1, 254}, "InvalidIntegerType { expected: U64, found: U128 }"},
        {"Xp cut inside its position", {22, 50, 0, 0, 0, 0, 0}, "UnexpectedEnd { additional: 3 }"},
        {"reason cut short", bytes({{1, 5}, "ab"}), "UnexpectedEnd { additional: 3 }"},
        {"reason not UTF-8",
         {1, 2, 0xC3, 0x28},
         "Utf8 { inner: invalid UTF-8 sequence of 1 bytes after 0 valid bytes }"},
    };
    for (const ErrorCase& c : cases) EXPECT_EQ(decode_error(c.wire), c.error) << c.name;
}

TEST(ServerCodec, HostileLengthsEndInEndOfData) {
    // A 2^32-byte reason announced in a 20-byte payload.
    Bytes text = bytes({{1, 253, 0, 0, 0, 0, 1, 0, 0, 0}, "0123456789"});
    // One tag byte, nine bytes for the length and ten digits. The next check relies on it:
    // 4294967296 - 10 leaves 4294967286 bytes missing.
    ASSERT_EQ(text.size(), 20u);
    EXPECT_EQ(decode_error(text), "UnexpectedEnd { additional: 4294967286 }");

    // One million accounts announced, two present: the third is missing.
    Bytes accounts = bytes({{9, 252, 64, 66, 15, 0, 1}, "a", {0, 1, 1}, "b", {1, 2}});
    // The count is only a promise. Elements are read one by one, and the third fails on its first
    // byte, the length of its name.
    EXPECT_EQ(decode_error(accounts), "UnexpectedEnd { additional: 1 }");

    // Counts far beyond memory must not reach an allocation.
    const Bytes huge_count = {253, 0, 0, 0, 0, 0, 0, 0, 32};  // 2^61
    // A size computed from this count would wrap: 2^61 elements of 8 bytes are 2^64 bytes, which
    // is 0 in 64 bits. The decoder has to fail on the first missing element instead.
    EXPECT_EQ(decode_error(bytes({{9}, huge_count})), "UnexpectedEnd { additional: 1 }");
    EXPECT_EQ(decode_error(bytes({{18}, huge_count})), "UnexpectedEnd { additional: 1 }");
    // With zero slots announced first, the large number is read as the inventory's second number.
    // The 1 then announces one equipment entry whose key is missing.
    EXPECT_EQ(decode_error(bytes({{23, 0}, huge_count, {1}})), "UnexpectedEnd { additional: 1 }");
}

// The reservation is the smallest of three limits: the announced count, the bytes left divided by
// the least size of an element on the wire, and 1 MiB divided by its size in memory. It limits
// only the space set aside in advance, not how many elements a message may have.
TEST(ServerCodec, ReservationIsBoundedByPayloadAndStorageCap) {
    constexpr size_t MIB = 1u << 20;
    // Small counts are reserved as they are.
    EXPECT_EQ(bounded_reservation(3, 100, 1, 64), 3u);
    // A count beyond the bytes left is cut to what the payload could hold.
    EXPECT_EQ(bounded_reservation(1'000'000, 10, 1, 64), 10u);
    // Ten bytes left at two bytes or more per element can hold at most 10 / 2 = 5 elements.
    EXPECT_EQ(bounded_reservation(1'000'000, 10, 2, 64), 5u);
    // And never more than 1 MiB of element storage, however large the payload.
    EXPECT_LE(bounded_reservation(1'000'000, MIB, 1, sizeof(AdminAccountInfo)) * sizeof(AdminAccountInfo),
              MIB);
}

}  // namespace
}  // namespace game
