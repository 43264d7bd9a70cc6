#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "proto/records.h"

namespace client {

// The connection and the player's choices.
struct Session {
    std::string server_addr;
    std::string account;
    std::string character;
    std::vector<game::CharacterSummary> characters;
    std::string status;
    std::vector<std::string> unlocked_classes;
    std::string selected_class;
    size_t selected = 0;
    uint64_t characters_rev = 0;
    uint32_t max_characters = 0;
    bool account_creation_open = false;
    bool is_admin = false;

    // The local player's key in the world snapshot: "account:character", lower-cased.
    std::string char_key() const;
};

// Unicode lower-casing of UTF-8 text, one code point at a time.
std::string to_lower_unicode(const std::string& text);

}  // namespace client
