/*
 * Covers the per-character key, the swap of the character list and the names and order of
 * AppState. The list swap has to keep three things in step: the rows, the highlighted index and a
 * revision number.
 */
#include "state/session.h"

#include <gtest/gtest.h>

#include "state/app_state.h"

namespace client {
namespace {

TEST(Session, char_key_lower_cases_account_and_character) {
    // The key is both names in lower case, joined by a colon. Letters outside ASCII are lowered
    // too, empty names are allowed, and a colon inside a name is kept.
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"Alice", "Bob", "alice:bob"},
        {"", "", ":"},
        {"\xC3\x84rger", "\xC3\x89LAN", "\xC3\xA4rger:\xC3\xA9lan"},    // Ä, É
        {"\xCE\xA3\xCE\xA9", "\xD0\x96", "\xCF\x83\xCF\x89:\xD0\xB6"},  // ΣΩ, Ж
        {"x:y", "Z", "x:y:z"},
    };
    for (auto [account, character, key] : cases) {
        Session s;
        s.account = account;
        s.character = character;
        EXPECT_EQ(s.char_key(), key) << account << " " << character;
    }
}

TEST(Session, a_new_character_list_keeps_the_highlight_on_a_row_that_exists) {
    struct Case {
        size_t selected;
        size_t new_count;
        size_t expected;
    };
    // An index past the end moves to the new last row, so 5 with one row becomes 0. An empty list
    // clears the highlight, and no highlight stays none even when rows arrive.
    const Case cases[] = {
        {0, 3, 0},
        {2, 3, 2},
        {2, 2, 1},  // the last row was deleted
        {5, 1, 0},
        {0, 0, NO_CHARACTER_SELECTED},
        {NO_CHARACTER_SELECTED, 2, NO_CHARACTER_SELECTED},
        {NO_CHARACTER_SELECTED, 0, NO_CHARACTER_SELECTED},
    };
    for (const Case& c : cases) {
        Session s;
        s.selected = c.selected;
        s.characters_rev = 4;
        replace_characters(s, std::vector<game::CharacterSummary>(c.new_count, {"A", "Rogue", 1, {}}));
        EXPECT_EQ(s.selected, c.expected) << c.selected << " of " << c.new_count;
        EXPECT_EQ(s.characters.size(), c.new_count);
        // The revision rises by one, from 4 to 5, even if the row count is unchanged.
        EXPECT_EQ(s.characters_rev, 5u);
    }
}

TEST(AppState, text_form_is_the_variant_name) {
    EXPECT_EQ(to_text(AppState::CreateCharacter), "CreateCharacter");
    EXPECT_EQ(to_text(AppState::JoinServer), "JoinServer");
    // These comparisons follow the order of the enumerators, so reordering AppState can break
    // them.
    EXPECT_LT(AppState::JoinServer, AppState::Login);
    EXPECT_LT(AppState::Accounts, AppState::Game);
    EXPECT_EQ(SettingsReturn{}.state, AppState::Intro);
}

}  // namespace
}  // namespace client
