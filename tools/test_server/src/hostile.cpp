/*
 * Builds the random traffic of a hostile server: frames holding well-formed messages with strange
 * contents, and sometimes one broken frame. A Chaos object wraps the caller's generator and
 * composes values, from numbers and texts up to whole messages. random_message redraws with
 * smaller lists until the encoded message fits the client and decodes again, while malformed_frame
 * looks for bytes that do not decode. hostile_tick combines both for one tick. The generator is
 * the state they all share, so adding, removing or reordering a draw changes everything that a
 * seed produces afterwards.
 */
#include "hostile.h"

#include <array>
#include <limits>
#include <string>
#include <utility>

#include "config/version.h"
#include "equipment/equip_slot.h"
#include "items/item_def.h"
#include "items/item_table.h"
#include "proto/framing.h"
#include "proto/wire.h"
#include "utf8/utf8.h"

namespace test_server {
namespace {

using game::ServerMessage;

// Picks every value of a message: mostly plausible, often extreme.
struct Chaos {
    std::mt19937_64& rng;
    // Shrinks the sizes of lists and texts after a message came out too large for a frame.
    int shrink = 0;

    // Uniform over 0 to n - 1. Zero is handled apart because n - 1 would wrap to the largest
    // uint64_t; it yields 0, so a caller that indexes with the result needs a non-empty range.
    uint64_t below(uint64_t n) { return n == 0 ? 0 : std::uniform_int_distribution<uint64_t>(0, n - 1)(rng); }
    bool chance(double p) { return std::bernoulli_distribution(p)(rng); }
    template <class T, size_t N>
    const T& pick(const std::array<T, N>& from) {
        return from[below(N)];
    }

    // Mostly a few, sometimes none, now and then many.
    size_t count(size_t few, size_t many) {
        // The limit is inclusive and halved once per shrink step: count(20, 64) mostly gives 0 to
        // 20, but 0 to 5 at shrink 2. From shrink 12 on even the largest limit used here, 3000,
        // comes down to 0.
        const size_t limit = chance(0.05) ? many : few;
        return static_cast<size_t>(below((limit >> shrink) + 1));
    }

    int32_t i32() {
        constexpr std::array<int32_t, 7> edges{0,  1, -1, std::numeric_limits<int32_t>::max(),
                                               std::numeric_limits<int32_t>::min(), 100000, -100000};
        // 40% edge values, 30% small numbers from -50 to 149, and 30% any pattern of 32 bits.
        if (chance(0.4)) return pick(edges);
        if (chance(0.5)) return static_cast<int32_t>(below(200)) - 50;
        return static_cast<int32_t>(rng());
    }
    // Wraps the signed edges into unsigned ones: -1 becomes 4294967295 and the minimum becomes
    // 2147483648.
    uint32_t u32() { return static_cast<uint32_t>(i32()); }
    int64_t i64() {
        constexpr std::array<int64_t, 5> edges{0, -1, std::numeric_limits<int64_t>::max(),
                                               std::numeric_limits<int64_t>::min(), 4'000'000'000};
        if (chance(0.4)) return pick(edges);
        if (chance(0.5)) return static_cast<int64_t>(below(100000)) - 1000;
        return static_cast<int64_t>(rng());
    }
    uint64_t u64() { return static_cast<uint64_t>(i64()); }
    float f32() {
        constexpr float inf = std::numeric_limits<float>::infinity();
        constexpr std::array<float, 9> edges{std::numeric_limits<float>::quiet_NaN(),
                                             inf,
                                             -inf,
                                             0.0f,
                                             -0.0f,
                                             std::numeric_limits<float>::max(),
                                             -std::numeric_limits<float>::max(),
                                             std::numeric_limits<float>::denorm_min(),
                                             1e-30f};
        if (chance(0.35)) return pick(edges);
        return std::uniform_real_distribution<float>(-1000.0f, 1000.0f)(rng);
    }
    // Three in ten doubles are widened floats, which is how NaN, infinities and negative numbers
    // get into a range that otherwise runs from 0 to 4e9.
    double f64() { return chance(0.3) ? static_cast<double>(f32()) : std::uniform_real_distribution<double>(0, 4e9)(rng); }
    // Somewhere on the island near the town most of the time, so that the client draws it.
    game::Vec2 position() {
        if (chance(0.15)) return {f32(), f32()};
        std::uniform_real_distribution<float> near(-25.0f, 25.0f);
        return {TOWN.x + near(rng), TOWN.y + near(rng)};
    }

    std::string text() {
        // Values 4 to 7 fall to the default, so half of the texts are short words and each special
        // form gets one draw in eight.
        switch (below(8)) {
            case 0: return {};
            // 10001 equal letters at first, 1251 at shrink 3. The added 1 keeps this case from
            // turning into the empty text of case 0.
            case 1: return std::string((10'000u >> shrink) + 1, static_cast<char>('a' + below(26)));
            case 2: {  // any code point but the surrogates, controls and combining marks included
                std::string out;
                for (size_t i = 0, n = count(12, 3000); i < n; ++i) {
                    auto cp = static_cast<char32_t>(below(0x110000));
                    // Surrogates have no valid UTF-8 form, so U+FFFD takes their place to keep the
                    // text well-formed.
                    if (cp >= 0xD800 && cp <= 0xDFFF) cp = 0xFFFD;
                    utf8::append(out, cp);
                }
                return out;
            }
            case 3: return "line\nbreak\ttab\r\x01\x7f";
            case 4: {
                std::string out;
                for (size_t i = 0, n = count(24, 400); i < n; ++i) out += static_cast<char>(' ' + below(95));
                return out;
            }
            default: {
                constexpr std::array<const char*, 8> words{"Ann",    "Orc",          "gandalf", "Grün",
                                                           "Ωμέγα",  "\u2014 \u2026", "x y z",   "日本語"};
                return pick(words);
            }
        }
    }
    // A real item, a name no table knows, or any text.
    std::string item_name() {
        if (chance(0.5)) {
            const auto items = game::all_items();
            return items[below(items.size())].name;
        }
        constexpr std::array<const char*, 5> unknown{"Sword_99", "Unobtainium", "Log_01x", "", "sword_04"};
        return chance(0.5) ? pick(unknown) : text();
    }
    std::string mob_name() {
        constexpr std::array<const char*, 5> names{"Goblin", "Skeleton Lord", "Unknown Beast", "", "lich"};
        return chance(0.5) ? pick(names) : text();
    }
    template <class Enum>
    Enum kind(uint32_t kinds) {
        // Takes the number of enumerators, so it suits enums whose values run from 0 to kinds - 1
        // without gaps.
        return static_cast<Enum>(below(kinds));
    }

    game::ItemStack stack() {
        game::ItemStack s;
        s.name = item_name();
        // count and max_stack are drawn apart: a stack can hold more than its maximum, or a
        // negative number.
        s.count = i32();
        s.max_stack = i32();
        s.item_type = chance(0.5) ? std::string(game::item_type_name(static_cast<game::ItemType>(below(5)))) : text();
        return s;
    }
    game::Inventory inventory() {
        game::Inventory inv;
        inv.slots.resize(count(20, 64));
        for (auto& slot : inv.slots)
            if (chance(0.6)) slot = stack();
        // Half the time the announced size is unrelated to the slots sent along, and can be as
        // large as a uint64_t allows.
        inv.size = chance(0.5) ? inv.slots.size() : u64();
        return inv;
    }
    std::vector<game::ItemStack> stacks() {
        std::vector<game::ItemStack> out(count(6, 40));
        for (auto& s : out) s = stack();
        return out;
    }
    game::EquipmentMap equipment() {
        std::vector<game::EquipmentMap::value_type> entries(count(6, 20));
        for (auto& [slot, item] : entries) {
            slot = chance(0.8) ? std::string(game::equip_slot_key(game::ALL_EQUIP_SLOTS[below(
                                     game::ALL_EQUIP_SLOTS.size())]))
                               : text();
            item = item_name();
        }
        return game::EquipmentMap::from_wire(std::move(entries));
    }
    game::Stats stats() {
        // Braced initialisers are evaluated from left to right, which fixes the order of these
        // draws. As arguments of an ordinary function call their order would be unspecified, and
        // one seed could give different messages on different compilers.
        game::Stats s{i32(), i32(), i32(), i32(), {}, i32(), f32()};
        s.dice.resize(count(3, 30));
        for (auto& [n, sides] : s.dice) n = i32(), sides = i32();
        return s;
    }

    // Ids from a small pool, so that the same entity comes and goes between snapshots.
    std::string pooled_key(const std::string& own) {
        // 20% the client's own character, 64% one of other:0 to other:7, and 16% any text.
        if (chance(0.2)) return own;
        return chance(0.8) ? "other:" + std::to_string(below(8)) : text();
    }
    // Mobs, corpses and targets all draw from these 24 ids, so an attack or a loot message often
    // refers to something a snapshot has shown, and a mob and a corpse can share an id.
    uint32_t pooled_id() { return chance(0.85) ? static_cast<uint32_t>(below(24)) : u32(); }

    game::CharacterSnapshot character(std::string key) {
        game::CharacterSnapshot c;
        c.key = std::move(key);
        c.account = text();
        c.name = text();
        c.class_ = chance(0.7) ? std::string(pick(std::array<const char*, 3>{"Warrior", "Rogue", "Priest"}))
                               : text();
        c.level = u32();
        c.xp = i32();
        c.position = position();
        c.direction = {f32(), f32()};
        c.facing = f32();
        c.health = i32();
        c.max_health = i32();
        if (chance(0.5)) c.food_buff_end = f64();
        c.seated = chance(0.3);
        c.near_campfire = chance(0.5);
        c.equipment = equipment();
        return c;
    }
    game::WorldSnapshot world(const Conversation& talk) {
        game::WorldSnapshot w;
        const std::string own = character_key(talk.account, talk.character);
        for (size_t i = 0, n = count(6, 120); i < n; ++i) {
            std::string key = pooled_key(own);
            // A key drawn twice keeps its first entry, so the map can end up smaller than n. The
            // second character is still generated and uses up draws.
            w.characters.emplace(key, character(key));
        }
        for (size_t i = 0, n = count(10, 300); i < n; ++i) {
            const uint32_t id = pooled_id();
            w.mobs.emplace(id, game::MobSnapshot{id, mob_name(), kind<game::MobKind>(game::MOB_KIND_COUNT),
                                                 position(), f32(), i32(), i32(), i32()});
        }
        for (size_t i = 0, n = count(4, 60); i < n; ++i) {
            std::string id = chance(0.7) ? "npc_" + std::to_string(below(6)) : text();
            w.npcs.emplace(id, game::NpcSnapshot{id, text(), u32(), position(), f32(), chance(0.5)});
        }
        for (size_t i = 0, n = count(3, 100); i < n; ++i) w.chat_log.push_back({text(), text(), i64()});
        for (size_t i = 0, n = count(3, 50); i < n; ++i)
            w.depleted_nodes.push_back({near_tile(TOWN.x), near_tile(TOWN.y), f32()});
        for (size_t i = 0, n = count(4, 50); i < n; ++i) {
            const bool own_house = chance(0.3);
            w.houses.push_back({near_tile(TOWN.x), near_tile(TOWN.y), kind<game::HouseKind>(game::HOUSE_KIND_COUNT),
                                kind<game::HouseFacing>(game::HOUSE_FACING_COUNT),
                                own_house ? talk.account : text(), own_house ? talk.account : text()});
        }
        if (chance(0.5)) w.chest = game::ChestSnapshot{position(), inventory(), i64()};
        for (size_t i = 0, n = count(4, 100); i < n; ++i) {
            const uint32_t id = pooled_id();
            w.corpses.emplace(id, game::CorpseSnapshot{id, kind<game::MobKind>(game::MOB_KIND_COUNT), mob_name(),
                                                       position(), text(), stacks(), i64()});
        }
        w.full = chance(0.3);
        // Revisions from 0 to 3 repeat and go backwards between snapshots, although the contents
        // they belong to are drawn anew each time.
        w.houses_rev = chance(0.7) ? below(4) : u64();
        w.chest_rev = chance(0.7) ? below(4) : u64();
        return w;
    }
    // A tile around the town, or anywhere at all.
    int32_t near_tile(float centre) {
        return chance(0.8) ? static_cast<int32_t>(centre) + static_cast<int32_t>(below(41)) - 20 : i32();
    }

    std::vector<game::CharacterSummary> summaries() {
        std::vector<game::CharacterSummary> out(count(4, 40));
        for (auto& c : out) c = {text(), chance(0.7) ? "Rogue" : text(), u32(), equipment()};
        return out;
    }
    game::TargetType target_type() { return kind<game::TargetType>(game::TARGET_TYPE_COUNT); }
    std::string target_id(const Conversation& talk) {
        // Drawn without regard to the target type sent with it, so a mob target can carry a
        // character key and a player target a number.
        return chance(0.5) ? std::to_string(pooled_id()) : pooled_key(character_key(talk.account, talk.character));
    }

    ServerMessage message(const Conversation& talk) {
        // Mostly what a client in the world hears, now and then anything at all.
        if (chance(0.85)) {
            // Cases 0 to 2 make a quarter of these messages snapshots, about 21% of all. The other
            // kinds here get one draw in twelve, and the last draw is split between two kinds.
            switch (below(12)) {
                case 0:
                case 1:
                case 2: return ServerMessage::WorldState{world(talk)};
                case 3: return ServerMessage::Chat{text(), text(), i64(), chance(0.3)};
                case 4:
                    return ServerMessage::Attack{target_type(), target_id(talk), target_type(), target_id(talk),
                                                 i32(),         text(),          position(),    position()};
                case 5: return ServerMessage::Heal{target_type(), target_id(talk), i32(), position()};
                case 6: return ServerMessage::Xp{i32(), position()};
                case 7: return ServerMessage::PlayerData{inventory(), equipment(), stats(), i64()};
                case 8: return ServerMessage::GatherStart{near_tile(TOWN.x), near_tile(TOWN.y), f32()};
                case 9: return ServerMessage::GatherEnd{item_name(), i32()};
                case 10: {
                    ServerMessage::VendorStock v{chance(0.7) ? "npc_" + std::to_string(below(6)) : text(), {}, {}};
                    v.stock.resize(count(8, 60));
                    for (auto& s : v.stock) {
                        s = {item_name(), i32(), chance(0.7), {}};
                        s.cost_items.resize(count(2, 10));
                        for (auto& [name, n] : s.cost_items) name = item_name(), n = i32();
                    }
                    v.buyback.resize(count(4, 30));
                    for (auto& b : v.buyback) b = {item_name(), i32(), i32()};
                    return v;
                }
                default:
                    return chance(0.5) ? ServerMessage(ServerMessage::CorpseLoot{pooled_id(), stacks(), i64()})
                                       : ServerMessage(ServerMessage::HouseChest{near_tile(TOWN.x),
                                                                                 near_tile(TOWN.y), inventory(), i64()});
            }
        }
        // The remaining 15% ignore the state the client is in: a login answer or a character list
        // can arrive in the middle of play. The default stands for the draw 19 alone and is shared
        // by four failures, so each of them makes up about 0.2% of all messages.
        switch (below(20)) {
            case 0:
                return ServerMessage::ConnectOk{chance(0.8) ? std::string(game::PROTOCOL_VERSION) : text(),
                                                chance(0.5)};
            case 1: return ServerMessage::ConnectFail{text()};
            case 2: return ServerMessage::LoginOk{summaries(), chance(0.5), u32()};
            case 3: return ServerMessage::LoginFail{text()};
            case 4: return ServerMessage::CreateAccountOk{summaries(), chance(0.5), u32()};
            case 5: return ServerMessage::CreateAccountFail{text()};
            case 6: return ServerMessage::AdminStatus{chance(0.5)};
            case 7: return ServerMessage::PasswordChangeOk{};
            case 8: return ServerMessage::PasswordChangeFail{text()};
            case 9: {
                ServerMessage::AdminAccounts a;
                a.accounts.resize(count(5, 60));
                for (auto& info : a.accounts) info = {text(), chance(0.5), u64()};
                return a;
            }
            case 10: return ServerMessage::AdminActionFail{text()};
            case 11: {
                ServerMessage::CharacterList list{summaries(), u32(), {}};
                list.unlocked_classes.resize(count(3, 20));
                for (auto& c : list.unlocked_classes) c = chance(0.6) ? "Priest" : text();
                return list;
            }
            case 12: return ServerMessage::CreateCharacterOk{};
            case 13: return ServerMessage::CreateCharacterFail{text()};
            case 14: return ServerMessage::SelectCharacterOk{};
            case 15: return ServerMessage::SelectCharacterFail{text()};
            case 16: return ServerMessage::DeleteCharacterOk{};
            case 17: return ServerMessage::DeleteCharacterFail{text()};
            case 18: return ServerMessage::BuyItemFail{text()};
            default:
                switch (below(4)) {
                    case 0: return ServerMessage::PlaceHouseFail{text()};
                    case 1: return ServerMessage::DemolishHouseFail{text()};
                    case 2: return ServerMessage::CorpseLootFail{text()};
                    default: return ServerMessage::HouseChestFail{text()};
                }
        }
    }
};

std::vector<uint8_t> framed(const std::vector<uint8_t>& payload) {
    std::vector<uint8_t> out;
    game::append_frame(out, payload);
    return out;
}

// The decoder returns a variant that holds Decoded when it succeeded. random_message() requires
// that outcome and malformed_frame() its opposite, so both judge by the game's own decoder rather
// than by how the bytes were made.
bool decodes(const std::vector<uint8_t>& payload) {
    return std::holds_alternative<game::Decoded<ServerMessage>>(game::decode_server_message(payload));
}

}  // namespace

// Tries up to 16 times, each with a new message and list limits half as large: a snapshot of up to
// 120 characters is held to 60 on the second try. A message that does not decode counts as a
// failed try too.
ServerMessage random_message(std::mt19937_64& rng, const Conversation& talk) {
    Chaos chaos{rng};
    for (; chaos.shrink < 16; ++chaos.shrink) {
        ServerMessage m = chaos.message(talk);
        const auto payload = game::encode_server_message(m);
        if (payload.size() <= CLIENT_PAYLOAD_LIMIT && decodes(payload)) return m;
    }
    // Reached after 16 failed tries. This message has no fields, so nothing has to be drawn for it
    // and the function always has a result.
    return ServerMessage::PasswordChangeOk{};
}

std::vector<uint8_t> malformed_frame(std::mt19937_64& rng) {
    Chaos chaos{rng};
    switch (chaos.below(5)) {
        case 0: {  // a length past the limit, without the payload it announces
            // The sum runs from 1048577 to 4294967295: below() excludes its argument, so the
            // largest draw still fits 32 bits.
            const auto len = static_cast<uint32_t>(
                CLIENT_PAYLOAD_LIMIT + 1 + chaos.below(std::numeric_limits<uint32_t>::max() - CLIENT_PAYLOAD_LIMIT));
            // High byte first: 1048577 is sent as 00 10 00 01.
            return {static_cast<uint8_t>(len >> 24), static_cast<uint8_t>(len >> 16), static_cast<uint8_t>(len >> 8),
                    static_cast<uint8_t>(len)};
        }
        case 1: {  // random bytes
            std::vector<uint8_t> payload(1 + chaos.below(64));
            for (auto& b : payload) b = static_cast<uint8_t>(rng());
            // Random bytes can form a valid message by chance; then the fallback at the end is
            // sent instead.
            if (!decodes(payload)) return framed(payload);
            break;
        }
        case 2: {  // a good message cut short
            auto payload = game::encode_server_message(chaos.message(Conversation{}));
            if (payload.size() > 1) {
                // The new length is 0 to size - 1, so at least one byte is missing.
                payload.resize(chaos.below(payload.size()));
                if (!decodes(payload)) return framed(payload);
            }
            break;
        }
        case 3: {  // a chat line whose text is no UTF-8
            auto payload = game::encode_server_message(ServerMessage::Chat{"x", "abc", 0, false});
            // Counted from the end, the flag and the zero time take one byte each, then come 'c'
            // and 'b'. 0xFF occurs nowhere in valid UTF-8, and replacing a byte instead of
            // inserting one leaves the lengths intact, so the text itself is the one thing wrong.
            payload[payload.size() - 4] = 0xFF;  // the last text's middle byte; the time and flag follow
            if (!decodes(payload)) return framed(payload);
            break;
        }
        default:
            // A header followed by no payload, so that not even the message kind can be read.
            return framed({});
    }
    return framed({static_cast<uint8_t>(ServerMessage::VARIANT_COUNT)});  // a message kind that does not exist
}

// config.seed is not read here. What a seed replays depends on the rng passed in, which has to be
// the same object from tick to tick.
HostileTick hostile_tick(std::mt19937_64& rng, const Conversation& talk, const HostileConfig& config) {
    HostileTick out;
    const uint64_t messages = std::uniform_int_distribution<uint64_t>(0, 3)(rng);
    for (uint64_t i = 0; i < messages; ++i)
        out.frames.push_back(framed(game::encode_server_message(random_message(rng, talk))));
    // Zero is tested first because a distribution from 1 to 0 is invalid, and no draw is then
    // spent on it. With 100, one draw in a hundred hits the 1; with 1, every tick ends malformed.
    if (config.malformed_one_in != 0 &&
        std::uniform_int_distribution<uint32_t>(1, config.malformed_one_in)(rng) == 1)
        out.malformed = malformed_frame(rng);
    return out;
}

}  // namespace test_server
