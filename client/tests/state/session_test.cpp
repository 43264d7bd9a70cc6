#include "state/session.h"

#include <gtest/gtest.h>

#include "state/app_state.h"

namespace client {
namespace {

TEST(Session, char_key_lower_cases_account_and_character) {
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

TEST(AppState, text_form_is_the_variant_name) {
    EXPECT_EQ(to_text(AppState::CreateCharacter), "CreateCharacter");
    EXPECT_EQ(to_text(AppState::JoinServer), "JoinServer");
    EXPECT_LT(AppState::JoinServer, AppState::Login);
    EXPECT_LT(AppState::Accounts, AppState::Game);
    EXPECT_EQ(SettingsReturn{}.state, AppState::Intro);
}

}  // namespace
}  // namespace client
