#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "goods.h"
#include "proto/client_message.h"
#include "proto/server_message.h"

namespace test_server {

inline constexpr uint32_t MAX_CHARACTERS = 3;
inline constexpr float GATHER_SECONDS = 5.0f;
inline constexpr uint64_t GATHER_TICKS = 50;  // GATHER_SECONDS at the default tick interval
inline constexpr int32_t ATTACK_DAMAGE = 5;
inline constexpr int64_t FOOD_BUFF_SECONDS = 90;
inline constexpr int32_t MOB_HEALTH = 20;
// On this tick after entering, the guide whispers to the player: a private chat line.
inline constexpr uint64_t WHISPER_TICK = 3;
// Where the playing character starts, beside the campfire.
inline constexpr game::Vec2 TOWN{160.5f, 500.5f};
// How far a walking character gets per tick (five units a second at the default tick).
inline constexpr float WALK_STEP = 0.5f;
// The ghoul by the road dies into a corpse this many ticks into every cycle, and rises again at its end.
inline constexpr uint64_t GHOUL_CYCLE = 40;
inline constexpr uint64_t GHOUL_DIES_AT = 25;
inline constexpr uint32_t GHOUL_ID = 4;
inline constexpr uint32_t FIRST_GHOUL_CORPSE = 1000;  // one corpse id per cycle

struct Account {
    std::string password;
    std::vector<game::CharacterSummary> characters;
    bool is_admin = false;
};

// What the server knows across connections.
struct World {
    std::map<std::string, Account> accounts;
    bool account_creation_open = true;
    std::vector<std::string> unlocked_classes{"Warrior", "Rogue", "Priest"};
};

// A gathering from a tree or boulder, ending on a later tick with one piece of its goods.
struct Gathering {
    int32_t tx = 0;
    int32_t ty = 0;
    uint64_t ends_at_tick = 0;
    std::string item;
};

// One connection's progress through the script.
struct Conversation {
    std::string account;     // logged-in account, empty before
    std::string character;   // selected character, empty before
    std::string class_name;  // of the selected character
    uint64_t ticks = 0;      // world updates sent since the character entered
    int64_t entered_at = 0;  // UNIX seconds the character entered at; its food buff runs from then
    game::TargetType target_type = game::TargetType::None;
    std::string target_id;
    std::map<uint32_t, int32_t> mob_health;  // mobs that took damage, by id
    std::optional<Gathering> gathering;
    std::set<std::pair<int32_t, int32_t>> demolished;  // tiles of own houses demolished since entering
    game::Vec2 position = TOWN;  // of the selected character, moved on each tick while it walks
    game::Vec2 direction;        // the last Move asked for: unit length or zero
    float facing = 0.0f;
    Goods goods;                                    // from the moment the character entered
    std::vector<game::HouseSnapshot> built_houses;  // placed by the character on this visit
    uint64_t house_changes = 0;                     // houses placed or demolished on this visit
};

// The account list as an administrator sees it, in name order.
std::vector<game::AdminAccountInfo> account_infos(const World& world);

// The server's answers to one client message, in order.
std::vector<game::ServerMessage> respond(World& world, Conversation& talk,
                                         const game::ClientMessage& message);

// The world as the playing character sees it: the player, another player sitting at the campfire, mobs
// (two patrolling, one standing, one that dies into a corpse and rises again), two NPCs by the fire, a
// corpse, houses (the town's and those the character placed) and the shared chest. Full snapshots carry the
// chat; the mobs move a little each tick.
game::WorldSnapshot world_snapshot(const Conversation& talk, bool full);

// What happens around the player on a tick after entering the world: the character walks on in the
// direction last asked for (never into the sea), a gathering may end, then a moving snapshot, and now and
// then a chat line and combat events (a mob attacks the player, the player attacks a mob);
// early on, one private line.
std::vector<game::ServerMessage> tick(Conversation& talk);

std::string character_key(const std::string& account, const std::string& name);

}  // namespace test_server
