#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "proto/client_message.h"
#include "proto/server_message.h"

namespace test_server {

inline constexpr uint32_t MAX_CHARACTERS = 3;

struct Account {
    std::string password;
    std::vector<game::CharacterSummary> characters;
    bool is_admin = false;
};

// What the server knows across connections.
struct World {
    std::map<std::string, Account> accounts;
    bool account_creation_open = true;
};

// One connection's progress through the script.
struct Conversation {
    std::string account;    // logged-in account, empty before
    std::string character;  // selected character, empty before
    uint64_t ticks = 0;     // world updates sent since the character entered
};

// The server's answers to one client message, in order.
std::vector<game::ServerMessage> respond(World& world, Conversation& talk,
                                         const game::ClientMessage& message);

// The world as the playing character sees it: the player, mobs, NPCs, a corpse, houses and the shared chest.
// Full snapshots carry the chat; later ones move the actors a little each tick.
game::WorldSnapshot world_snapshot(const Conversation& talk, bool full);

// What happens around the player on a tick after entering the world: a moving snapshot, and now and then a
// chat line and combat events.
std::vector<game::ServerMessage> tick(Conversation& talk);

std::string character_key(const std::string& account, const std::string& name);

}  // namespace test_server
