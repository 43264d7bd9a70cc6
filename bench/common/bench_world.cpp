/*
 * Builds a large game snapshot from one seeded random stream, moves it forward step by step and
 * encodes it as a server message. The helpers near the top turn random draws into land positions,
 * names, chat text and item stacks, and the add_ functions use them to fill one part of the
 * snapshot each. make_bench_world runs those functions on a shared generator, characters first,
 * because corpses, houses and chat lines take their people from the finished character map.
 * step_bench_world then changes an existing world in place, with a generator of its own for that
 * step.
 */
#include "bench/common/bench_world.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "items/item_table.h"
#include "map/island_layout.h"
#include "map/island_map.h"
#include "proto/wire.h"

namespace bench {
namespace {

using game::Vec2;

constexpr float PI = std::numbers::pi_v<float>;

// splitmix64: small, fast and the same on every platform.
struct Rng {
    uint64_t state;
    explicit Rng(uint64_t seed) : state(seed) {}
    uint64_t next() {
        // The state moves on by a fixed odd constant and the mixing below works on the copy z, so
        // the sequence depends on the seed and the number of draws alone. Unsigned arithmetic
        // wraps, which makes the overflow here well defined.
        uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // lo to hi, both inclusive.
    int range(int lo, int hi) { return lo + static_cast<int>(next() % static_cast<uint64_t>(hi - lo + 1)); }
    // Keeps the top 24 bits, as many as a float holds exactly, so the result is a multiple of
    // 2^-24 from 0 up to but not including 1.
    float unit() { return static_cast<float>(next() >> 40) / static_cast<float>(1ull << 24); }
    float between(float lo, float hi) { return lo + (hi - lo) * unit(); }
    // chance(8) is true for draws 1 to 8 out of 1 to 100; a percent of 0 is never true and 100
    // always is.
    bool chance(int percent) { return range(1, 100) <= percent; }
    template <class T, size_t N>
    const T& pick(const std::array<T, N>& items) {
        // range includes both ends, hence N - 1. N must be at least 1, since range(0, -1) would
        // take a remainder by zero.
        return items[static_cast<size_t>(range(0, static_cast<int>(N) - 1))];
    }
};

// --- places ---

bool on_land(Vec2 p) {
    // floor rather than a plain cast, because a cast rounds toward zero: x = -0.5 belongs to tile
    // -1, not to tile 0.
    return game::tile_kind(static_cast<int32_t>(std::floor(p.x)), static_cast<int32_t>(std::floor(p.y))) !=
           game::TileKind::Water;
}

// A land point within `radius` tiles of the centre, or anywhere on the island for a radius of 0.
Vec2 land_point(Rng& rng, Vec2 centre, float radius) {
    // Draws until a point hits land, so the sampled area must contain some. With a radius the area
    // is a square around the centre: for 40, each axis is off by up to 40 tiles and a corner lies
    // about 56 away. The number of draws used varies, which shifts whatever is drawn afterwards.
    while (true) {
        const Vec2 p = radius > 0.0f ? Vec2{centre.x + rng.between(-radius, radius),
                                            centre.y + rng.between(-radius, radius)}
                                     : Vec2{rng.between(0.0f, static_cast<float>(game::MAP_WIDTH)),
                                            rng.between(0.0f, static_cast<float>(game::MAP_HEIGHT))};
        if (on_land(p)) return p;
    }
}

constexpr Vec2 TOWN{static_cast<float>(game::TOWN_SQUARE.x) + 4.0f,
                    static_cast<float>(game::TOWN_SQUARE.y) + 4.0f};

float yaw(Rng& rng) {
    return rng.between(-PI, PI);
}

// --- names ---

constexpr std::array<std::string_view, 24> SYLLABLES = {
    "an",  "bel", "cor", "dra", "el",   "fen", "gar", "hal", "is", "jor", "kel", "lin",
    "mar", "nor", "or",  "pel", "quin", "ras", "sul", "tor", "ul", "val", "wen", "zar"};
constexpr std::array<std::string_view, 6> TWO_BYTE_LETTERS = {"é", "ö", "å", "ñ", "ü", "ø"};

// A capitalised name of 5 to 15 bytes; now and then with a two-byte letter inside.
std::string person_name(Rng& rng) {
    std::string name;
    const auto target = static_cast<size_t>(rng.range(5, 15));
    while (name.size() < target) name += rng.pick(SYLLABLES);
    // The loop stops at or past the target, so this cuts the surplus: for a target of 5, "bel" +
    // "quin" has 7 bytes and becomes "belqu".
    name.resize(target);
    if (rng.chance(8)) {
        // Index 2 exists because a name has at least 5 bytes. One byte gives way to two, so the
        // name grows by one.
        name.replace(2, 1, rng.pick(TWO_BYTE_LETTERS));
        // Only a 15-byte name gets to 16. The byte dropped is plain ASCII, as the two-byte letter
        // sits at indices 2 and 3, so no letter is cut in half.
        if (name.size() > 15) name.pop_back();
    }
    // The first byte is a lower-case ASCII letter, since each syllable starts with one and the
    // replacement above leaves index 0 alone.
    name[0] = static_cast<char>(name[0] - 'a' + 'A');
    return name;
}

// Changes A to Z only. The bytes of a two-byte letter fall outside that range and pass through, so
// the text stays valid UTF-8.
std::string lower_ascii(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// mob_name indexes this with the numeric value of a MobKind, so the entries must stay in the
// enum's order.
constexpr std::array<std::string_view, 12> MOB_KIND_NAMES = {
    "Skeleton", "Goblin",         "Orc",      "Ghoul",        "Troll",       "Golem",
    "Banshee",  "Shadow Stalker", "Minotaur", "Death Knight", "Frost Giant", "Lich"};
constexpr std::array<std::string_view, 5> MOB_AGES = {"", "Young ", "Elder ", "Ancient ", "Frenzied "};
constexpr std::array<std::string_view, 5> MOB_ROLES = {"", " Shaman", " Brute", " Scout", " Warlord"};

// Ages end in a space and roles begin with one, so the parts join without a separator: "Elder " +
// "Troll" + " Scout" gives "Elder Troll Scout".
std::string mob_name(Rng& rng, game::MobKind kind) {
    return fmt::format("{}{}{}", rng.pick(MOB_AGES), MOB_KIND_NAMES[static_cast<size_t>(kind)],
                       rng.pick(MOB_ROLES));
}

constexpr std::array<std::string_view, 9> VENDOR_KINDS = {"cloth", "leather", "studded", "chain",  "splint",
                                                          "plate", "shield",  "cloak",   "weapons"};

constexpr std::array<std::string_view, 40> WORDS = {
    "anyone", "selling", "bread",  "near",  "the",    "chapel", "need",   "help",  "with",  "orc",
    "shaman", "on",      "east",   "islet", "lol",    "thanks", "trade",  "plate", "for",   "gold",
    "where",  "is",      "tavern", "wood",  "stone",  "camp",   "fire",   "ready", "pull",  "boss",
    "nice",   "drop",    "gg",     "brb",   "follow", "me",     "bridge", "north", "quick", "heal"};

std::string chat_text(Rng& rng) {
    const int words = rng.range(2, 14);
    std::string text(rng.pick(WORDS));
    // Starts at 1 because the first word is already in place, which also keeps a space off the
    // front.
    for (int i = 1; i < words; ++i) {
        text += ' ';
        text += rng.pick(WORDS);
    }
    return text;
}

// --- goods ---

constexpr std::array<int, 5> TIER_LEVELS = {4, 8, 12, 16, 20};

// Pads the level to two digits to match the item names: Plate, Head and 8 give "Plate_Head_08".
std::string gear(std::string_view line, std::string_view slot, int level) {
    return fmt::format("{}_{}_{:02}", line, slot, level);
}

// Six real items a character of this class would wear.
game::EquipmentMap equipment_for(Rng& rng, std::string_view class_) {
    // One level, and below one armour line, is drawn for the whole outfit, so the pieces form a
    // matching set.
    const int level = rng.pick(TIER_LEVELS);
    if (class_ == "Warrior") {
        static constexpr std::array<std::string_view, 3> LINES = {"Chain", "Splint", "Plate"};
        const std::string_view line = rng.pick(LINES);
        return {{"MainHand", fmt::format("Sword_{:02}", level)},
                {"OffHand", fmt::format("Shield_{:02}", level)},
                {"Head", gear(line, "Head", level)},
                {"Chest", gear(line, "Chest", level)},
                {"Legs", gear(line, "Legs", level)},
                {"Feet", gear(line, "Feet", level)}};
    }
    if (class_ == "Rogue") {
        static constexpr std::array<std::string_view, 2> LINES = {"Leather", "Studded"};
        const std::string_view line = rng.pick(LINES);
        return {{"MainHand", fmt::format("Dagger_{:02}", level)},
                {"OffHand", fmt::format("Dagger_{:02}", level)},
                {"Head", gear(line, "Head", level)},
                {"Chest", gear(line, "Chest", level)},
                {"Legs", gear(line, "Legs", level)},
                {"Hands", gear(line, "Hands", level)}};
    }
    // Any class other than Warrior and Rogue ends up here; of the names in CLASSES that is Priest.
    return {{"MainHand", fmt::format("Staff_{:02}", level)}, {"Head", gear("Cloth", "Head", level)},
            {"Chest", gear("Cloth", "Chest", level)},        {"Legs", gear("Cloth", "Legs", level)},
            {"Wrists", gear("Cloth", "Wrists", level)},      {"Back", fmt::format("Cloak_{:02}", level)}};
}

game::ItemStack stack(Rng& rng) {
    static constexpr std::array<std::string_view, 7> GOODS = {
        "Bread", "Cheese", "Log_01", "Stone_01", "GoldCoin", "Sword_08", "Cloth_Head_04"};
    // The result is used without a check, so each name in GOODS has to exist in the item table.
    const game::ItemDef* def = game::item_by_name(rng.pick(GOODS));
    // An unstackable item gets a count of 1 without using up a random draw.
    const int32_t count = def->max_stack == 1 ? 1 : rng.range(1, def->max_stack);
    return {def->name, count, def->max_stack, std::string(game::item_type_name(def->item_type))};
}

// --- the parts of the snapshot ---

// Steps a walk through a map's entries that starts over at the end.
template <class Map>
void next_wrapping(typename Map::iterator& it, Map& map) {
    // The map must not be empty: stepping on from end() is undefined. The callers meet this
    // because add_characters has run before them.
    if (++it == map.end()) it = map.begin();
}

constexpr std::array<std::string_view, 3> CLASSES = {"Warrior", "Rogue", "Priest"};

void add_characters(Rng& rng, game::WorldSnapshot& w) {
    // Counts stored characters, not attempts, so a repeated key just costs another round and the
    // total is still exact.
    while (w.characters.size() < BENCH_CHARACTERS) {
        game::CharacterSnapshot c;
        c.account = lower_ascii(person_name(rng));
        c.name = person_name(rng);
        c.key = lower_ascii(c.account) + ":" + lower_ascii(c.name);
        if (w.characters.contains(c.key)) continue;
        c.class_ = rng.pick(CLASSES);
        c.level = static_cast<uint32_t>(rng.range(1, 30));
        c.xp = rng.range(0, static_cast<int>(c.level) * 100);
        // Most players crowd the town; the rest roam the islets.
        c.position = rng.chance(60) ? land_point(rng, TOWN, 40.0f) : land_point(rng, {}, 0.0f);
        c.facing = yaw(rng);
        // The direction is a unit vector with yaw 0 pointing along +y. About half the characters
        // get one; step_bench_world treats a zero direction as standing still.
        if (rng.chance(50)) c.direction = {std::sin(c.facing), std::cos(c.facing)};
        c.max_health = 50 + static_cast<int32_t>(c.level) * 10;
        c.health = rng.range(1, c.max_health);
        if (rng.chance(40)) c.food_buff_end = BENCH_NOW + rng.between(1.0f, 60.0f);
        c.seated = rng.chance(5);
        c.near_campfire = rng.chance(8);
        c.equipment = equipment_for(rng, c.class_);
        w.characters.emplace(c.key, std::move(c));
    }
}

void add_mobs(Rng& rng, game::WorldSnapshot& w) {
    for (uint32_t i = 0; i < BENCH_MOBS; ++i) {
        game::MobSnapshot m;
        // Ids are spread out instead of dense: 1000, 1007, 1014 and so on up to 4493, below the
        // corpse ids that start at 90000.
        m.id = 1000 + i * 7;
        // Kinds are dealt in turn rather than drawn, so their counts differ by at most one.
        m.kind = static_cast<game::MobKind>(i % game::MOB_KIND_COUNT);
        m.name = mob_name(rng, m.kind);
        m.position = land_point(rng, {}, 0.0f);
        m.facing = yaw(rng);
        m.level = rng.range(1, 30);
        m.max_health = 20 + m.level * 12;
        m.health = rng.range(1, m.max_health);
        w.mobs.emplace(m.id, std::move(m));
    }
}

void add_npcs(Rng& rng, game::WorldSnapshot& w) {
    for (int i = 0; i < BENCH_NPCS; ++i) {
        game::NpcSnapshot n;
        // The remainder picks the goods and the quotient numbers the round, which together make
        // the id unique: i = 10 gives "vendor_leather_01".
        n.id = fmt::format("vendor_{}_{:02}", VENDOR_KINDS[static_cast<size_t>(i) % VENDOR_KINDS.size()],
                           i / static_cast<int>(VENDOR_KINDS.size()));
        n.name = person_name(rng);
        n.level = static_cast<uint32_t>(rng.range(10, 30));
        n.position = land_point(rng, TOWN, 30.0f);
        n.facing = yaw(rng);
        n.has_shop = i % 2 == 0;
        w.npcs.emplace(n.id, std::move(n));
    }
}

void add_corpses(Rng& rng, game::WorldSnapshot& w) {
    auto killer = w.characters.begin();
    for (uint32_t i = 0; i < BENCH_CORPSES; ++i) {
        game::CorpseSnapshot c;
        c.id = 90'000 + i;
        c.kind = static_cast<game::MobKind>(rng.range(0, game::MOB_KIND_COUNT - 1));
        c.name = mob_name(rng, c.kind);
        c.position = land_point(rng, {}, 0.0f);
        // Stores the map key, "account:name", not the bare name. With one step per corpse, 100
        // corpses use 100 different killers out of 200.
        c.killer = killer->first;
        next_wrapping(killer, w.characters);
        // The stack count is drawn once, in the loop's initialiser; 0 leaves the corpse with coins
        // at most.
        for (int s = rng.range(0, 3); s > 0; --s) c.items.push_back(stack(rng));
        c.coins = rng.range(0, 60);
        w.corpses.emplace(c.id, std::move(c));
    }
}

void add_houses(Rng& rng, game::WorldSnapshot& w) {
    auto owner = w.characters.begin();
    for (int i = 0; i < BENCH_HOUSES; ++i) {
        const Vec2 p = land_point(rng, {}, 0.0f);
        // Whole-island points are never negative, so the cast gives the same tile as floor. The
        // facing changes every three houses: 0 to 2 get value 0, 3 to 5 get value 1.
        w.houses.push_back({static_cast<int32_t>(p.x), static_cast<int32_t>(p.y),
                            static_cast<game::HouseKind>(i % game::HOUSE_KIND_COUNT),
                            static_cast<game::HouseFacing>((i / 3) % 2), owner->second.account,
                            owner->second.name});
        // Three steps per house take 50 owners from across 150 of the 200 entries, so no character
        // owns two.
        for (int skip = 0; skip < 3; ++skip) next_wrapping(owner, w.characters);
    }
}

void add_chest(Rng& rng, game::WorldSnapshot& w) {
    game::ChestSnapshot chest;
    // Adding half a tile puts the chest in the middle of its tile.
    chest.position = {static_cast<float>(game::CHEST_TILE_X) + 0.5f,
                      static_cast<float>(game::CHEST_TILE_Y) + 0.5f};
    chest.items.size = BENCH_CHEST_SLOTS;
    for (int i = 0; i < BENCH_CHEST_SLOTS; ++i) chest.items.slots.emplace_back(stack(rng));
    chest.coins = 48'213;
    w.chest = std::move(chest);
}

void add_depleted_nodes(Rng& rng, game::WorldSnapshot& w) {
    while (w.depleted_nodes.size() < BENCH_DEPLETED_NODES) {
        const Vec2 p = land_point(rng, {}, 0.0f);
        const auto tx = static_cast<int32_t>(p.x);
        const auto ty = static_cast<int32_t>(p.y);
        // Only tiles that hold a prop count; other points are thrown away and drawn again until
        // the list is full.
        if (game::prop_at(tx, ty)) w.depleted_nodes.push_back({tx, ty, rng.between(1.0f, 60.0f)});
    }
}

void add_chat(Rng& rng, game::WorldSnapshot& w) {
    auto speaker = w.characters.begin();
    for (int i = 0; i < BENCH_CHAT_LINES; ++i) {
        // Times rise with the index, 7 seconds apart: the first line is 700 seconds before
        // BENCH_NOW and the last one 7.
        w.chat_log.push_back({speaker->second.name, chat_text(rng),
                              static_cast<int64_t>(BENCH_NOW) - (BENCH_CHAT_LINES - i) * 7});
        // Moves on by 1, 2 or 3 characters in turn, so neighbouring lines come from different
        // speakers.
        for (int skip = 0; skip <= i % 3; ++skip) next_wrapping(speaker, w.characters);
    }
}

// Moves `p` by `step` tiles along the yaw, turning back when the step would leave the land.
void walk(Vec2& p, float& facing, float step) {
    const Vec2 next{p.x + std::sin(facing) * step, p.y + std::cos(facing) * step};
    if (on_land(next)) {
        p = next;
    } else {
        // Turns by half a circle toward zero, which keeps a yaw within -pi to pi inside that
        // range: 2.0 becomes about -1.14. The position stays put for this step, so a walker that
        // starts on land remains on it.
        facing = facing > 0.0f ? facing - PI : facing + PI;
    }
}

}  // namespace

game::WorldSnapshot make_bench_world(uint32_t seed) {
    Rng rng(seed);
    game::WorldSnapshot w;
    // The parts share one generator, so reordering these calls, or adding a draw to one, changes
    // everything generated after it. Characters must come before corpses, houses and chat, which
    // walk the character map.
    add_characters(rng, w);
    add_mobs(rng, w);
    add_npcs(rng, w);
    add_corpses(rng, w);
    add_houses(rng, w);
    add_chest(rng, w);
    add_depleted_nodes(rng, w);
    add_chat(rng, w);
    w.full = true;
    w.houses_rev = 12;
    w.chest_rev = 31;
    return w;
}

void step_bench_world(game::WorldSnapshot& world, uint32_t step) {
    // Seeded from the step number alone, so the draws of a step do not depend on how many steps
    // ran before.
    Rng rng(0xB0B0'0000ull + step);
    world.full = false;
    for (auto& [key, c] : world.characters) {
        // Standing characters are skipped entirely: they keep their health too and use no draws.
        if (c.direction == Vec2{}) continue;
        // Players walk at 4 tiles per second.
        walk(c.position, c.facing, 0.8f);
        // walk may have turned the character round, so the direction is derived again from the
        // yaw.
        c.direction = {std::sin(c.facing), std::cos(c.facing)};
        // The lower bound of 1 keeps anyone from dying, although the drift of -3 to 2 leans
        // slightly downward.
        c.health = std::clamp(c.health + rng.range(-3, 2), 1, c.max_health);
    }
    for (auto& [id, m] : world.mobs) {
        // Mobs wander at 2 tiles per second and turn a little.
        m.facing += rng.between(-0.3f, 0.3f);
        // One correction is enough, as the turn is at most 0.3: 3.1 + 0.2 = 3.3 becomes about
        // -2.98. walk relies on a yaw within this range when it turns back.
        if (m.facing > PI) m.facing -= 2.0f * PI;
        if (m.facing < -PI) m.facing += 2.0f * PI;
        walk(m.position, m.facing, 0.4f);
        m.health = std::clamp(m.health + rng.range(-4, 3), 1, m.max_health);
    }
}

std::vector<uint8_t> bench_world_payload() {
    return game::encode_server_message(game::ServerMessage::WorldState{make_bench_world()});
}

}  // namespace bench
