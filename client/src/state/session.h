#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "proto/records.h"

namespace client {

// `Session::selected` when no row of the character list is highlighted.
inline constexpr size_t NO_CHARACTER_SELECTED = std::numeric_limits<size_t>::max();

// The connection and the player's choices.
struct Session {
    std::string server_addr;
    std::string account;
    std::string character;
    std::vector<game::CharacterSummary> characters;
    std::string status;
    std::vector<std::string> unlocked_classes;
    std::string selected_class;
    size_t selected = 0;  // highlighted row of `characters`, or NO_CHARACTER_SELECTED
    uint64_t characters_rev = 0;
    uint32_t max_characters = 0;
    bool account_creation_open = false;
    bool is_admin = false;

    // The local player's key in the world snapshot: "account:character", lower-cased.
    std::string char_key() const;
};

// Takes the server's new character list and counts its revision. A highlight past the end of a shorter
// list moves to its last row, or to none when the list is empty.
void replace_characters(Session& session, std::vector<game::CharacterSummary> characters);

// Unicode lower-casing of UTF-8 text, one code point at a time.
std::string to_lower_unicode(const std::string& text);

}  // namespace client
