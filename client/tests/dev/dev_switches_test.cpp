/*
 * Checks the developer switches: parsing of login, number and zoom values, the windows opened on
 * arrival in the game, and the automatic login. The parsers are pure functions, while the other
 * two keep progress in caller-owned state (a done flag, an AutoLogin) that makes repeated calls
 * harmless. The login tests call auto_login_step once per simulated frame, with the Session
 * standing for what the server has answered and an Outbox catching what would be sent.
 */
#include "dev/dev_switches.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

namespace client {
namespace {

using game::ClientMessage;

// The account must not be empty and one colon is required, but the password may be empty. A third
// colon stays in the character name, so "ann:pw:He:ro" gives "He:ro".
TEST(DevSwitches, autologin_value_is_split_at_the_first_two_colons) {
    EXPECT_EQ(parse_autologin("ann:pw"), (Credentials{"ann", "pw", ""}));
    EXPECT_EQ(parse_autologin("ann:pw:Hero"), (Credentials{"ann", "pw", "Hero"}));
    EXPECT_EQ(parse_autologin("ann:pw:He:ro"), (Credentials{"ann", "pw", "He:ro"}));
    EXPECT_EQ(parse_autologin("ann::"), (Credentials{"ann", "", ""}));
    EXPECT_EQ(parse_autologin("ann:"), (Credentials{"ann", "", ""}));
    EXPECT_FALSE(parse_autologin(":pw:Hero"));
    EXPECT_FALSE(parse_autologin("annpw"));
    EXPECT_FALSE(parse_autologin(""));
}

TEST(DevSwitches, numbers_parse_strictly) {
    // The whole text has to be one decimal number: surrounding blanks, a unit, a hex prefix, a
    // double sign or a decimal comma reject it instead of being cut off.
    const std::pair<const char*, std::optional<float>> cases[] = {
        {"5", 5.0f},
        {"2.5", 2.5f},
        {"1e1", 10.0f},
        {"-3", -3.0f},
        {"+4", 4.0f},
        {".5", 0.5f},
        {"5.", 5.0f},
        {" 5", std::nullopt},
        {"5 ", std::nullopt},
        {"", std::nullopt},
        {"abc", std::nullopt},
        {"5s", std::nullopt},
        {"0x10", std::nullopt},
        {"+-1", std::nullopt},
        {"1,5", std::nullopt},
    };
    for (auto [text, expected] : cases) EXPECT_EQ(parse_f32(text), expected) << text;
    // These parse successfully, so callers that need a finite number have to filter them, as
    // zoom_switch does below.
    EXPECT_TRUE(std::isinf(*parse_f32("inf")));
    EXPECT_TRUE(std::isnan(*parse_f32("NaN")));
}

TEST(DevSwitches, seconds_and_zoom_switches) {
    // Missing and unreadable values both give zero, while a negative number passes through
    // unclamped.
    EXPECT_EQ(seconds_switch(std::nullopt), 0.0f);
    EXPECT_EQ(seconds_switch("x"), 0.0f);
    EXPECT_EQ(seconds_switch("2.5"), 2.5f);
    EXPECT_EQ(seconds_switch("-1"), -1.0f);

    // Zoom is clamped to 0.2 to 1.8, so 5 becomes 1.8 and 0.1 becomes 0.2. Text that is no number
    // gives no zoom at all, not a default.
    EXPECT_EQ(zoom_switch("5"), 1.8f);
    EXPECT_EQ(zoom_switch("0.1"), 0.2f);
    EXPECT_EQ(zoom_switch("1"), 1.0f);
    EXPECT_EQ(zoom_switch("wide"), std::nullopt);
    EXPECT_EQ(zoom_switch(std::nullopt), std::nullopt);
    for (const char* non_finite : {"NaN", "nan", "inf", "-inf", "infinity"})
        EXPECT_EQ(zoom_switch(non_finite), std::nullopt) << non_finite;
}

TEST(DevSwitches, arrival_windows_open_once_from_exact_names) {
    HudFlags hud;
    bool done = false;
    open_arrival_windows(done, AppState::Characters, std::nullopt, "admin", hud);
    EXPECT_FALSE(done);
    EXPECT_FALSE(hud.admin_open) << "only in Game";

    // Names are trimmed and empty entries skipped. "Admin" does not match; the admin window opens
    // because of the " admin " at the end.
    open_arrival_windows(done, AppState::Game, std::nullopt, " inventory , player,Admin,, admin ", hud);
    EXPECT_TRUE(done);
    EXPECT_TRUE(hud.inventory_open);
    EXPECT_TRUE(hud.player_open);
    EXPECT_TRUE(hud.admin_open);
    EXPECT_FALSE(hud.tune_open);

    // The flag is still true from the call above, so neither the tune switch nor the list has an
    // effect.
    HudFlags again;
    open_arrival_windows(done, AppState::Game, "", "inventory", again);
    EXPECT_EQ(again, HudFlags{}) << "once per run";

    HudFlags tune;
    bool tune_done = false;
    // The tune switch counts as given even when its text is empty.
    open_arrival_windows(tune_done, AppState::Game, "", std::nullopt, tune);
    EXPECT_TRUE(tune.tune_open);
    EXPECT_TRUE(tune_done);

    HudFlags none;
    bool none_done = false;
    open_arrival_windows(none_done, AppState::Game, std::nullopt, "Admin", none);
    EXPECT_EQ(none, HudFlags{});
    // The one chance is used up even though no name matched.
    EXPECT_TRUE(none_done);
}

// Records every message; answers as told.
struct Outbox {
    std::vector<ClientMessage> sent;
    bool accept = true;
    // The returned function captures this, so the Outbox must outlive it. A refused message is not
    // recorded.
    SendFn fn() {
        return [this](ClientMessage m) {
            if (accept) sent.push_back(std::move(m));
            return accept;
        };
    }
};

game::CharacterSummary summary(std::string name) {
    game::CharacterSummary s;
    s.name = std::move(name);
    return s;
}

TEST(AutoLogin, walks_from_intro_to_character_selection) {
    AutoLogin a{"addr", Credentials{"ann", "pw", ""}};
    Session session;
    Outbox out;
    // The intro is left even while the connection flag is false; JoinServer waits until it is
    // true.
    EXPECT_EQ(auto_login_step(a, AppState::Intro, false, session, out.fn()), AppState::JoinServer);
    EXPECT_EQ(auto_login_step(a, AppState::JoinServer, false, session, out.fn()), std::nullopt);
    EXPECT_EQ(auto_login_step(a, AppState::JoinServer, true, session, out.fn()), AppState::Login);
    EXPECT_TRUE(out.sent.empty());

    // Login sends CreateAccount and Login in the same frame.
    EXPECT_EQ(auto_login_step(a, AppState::Login, true, session, out.fn()), std::nullopt);
    ASSERT_EQ(out.sent.size(), 2u);
    EXPECT_EQ(out.sent[0], ClientMessage(ClientMessage::CreateAccount{"ann", "pw"}));
    EXPECT_EQ(out.sent[1], ClientMessage(ClientMessage::Login{"ann", "pw"}));
    EXPECT_EQ(session.account, "ann");
    auto_login_step(a, AppState::Login, true, session, out.fn());
    EXPECT_EQ(out.sent.size(), 2u) << "each message once";

    // Empty list: create Prof as a Warrior once, then select it when the new list arrives.
    session.max_characters = 2;
    auto_login_step(a, AppState::Characters, true, session, out.fn());
    // The list is still empty in this second frame, so the AutoLogin has to remember that it
    // already asked; otherwise a second Prof would be requested.
    auto_login_step(a, AppState::Characters, true, session, out.fn());
    ASSERT_EQ(out.sent.size(), 3u);
    EXPECT_EQ(out.sent[2], ClientMessage(ClientMessage::CreateCharacter{"Prof", "Warrior"}));

    session.characters = {summary("Other"), summary("Prof")};
    auto_login_step(a, AppState::Characters, true, session, out.fn());
    ASSERT_EQ(out.sent.size(), 4u);
    EXPECT_EQ(out.sent[3], ClientMessage(ClientMessage::SelectCharacter{"Other"}))
        << "without a named character the first listed one is played";
    EXPECT_EQ(session.character, "Other");
    EXPECT_EQ(session.selected, 0u);
    auto_login_step(a, AppState::Characters, true, session, out.fn());
    EXPECT_EQ(out.sent.size(), 4u);
}

TEST(AutoLogin, named_character_is_found_created_or_left_alone) {
    Outbox out;
    {
        // Both flags start true, and the state is already Characters, so this part tests the
        // character choice alone.
        AutoLogin a{"", Credentials{"ann", "", "Zed"}, true, true};
        Session session;
        session.characters = {summary("Amy"), summary("Zed")};
        auto_login_step(a, AppState::Characters, true, session, out.fn());
        EXPECT_EQ(session.selected, 1u);
        EXPECT_EQ(out.sent.back(), ClientMessage(ClientMessage::SelectCharacter{"Zed"}));
    }
    {
        // Case-sensitive; all slots taken: nothing is sent.
        AutoLogin a{"", Credentials{"ann", "", "zed"}, true, true};
        Session session;
        session.characters = {summary("Amy"), summary("Zed")};
        session.max_characters = 2;
        // The Outbox still holds the message from the block above, so the check compares sizes
        // instead of expecting it to be empty.
        const size_t before = out.sent.size();
        auto_login_step(a, AppState::Characters, true, session, out.fn());
        EXPECT_EQ(out.sent.size(), before);
    }
}

TEST(AutoLogin, refused_sends_are_retried_and_no_credentials_do_nothing) {
    AutoLogin a{"", Credentials{"ann", "pw", ""}};
    Session session;
    Outbox out;
    // A refused send must not set its flag, because the flags are what stops the next frame from
    // sending again.
    out.accept = false;
    auto_login_step(a, AppState::Login, true, session, out.fn());
    EXPECT_FALSE(a.account_sent);
    EXPECT_FALSE(a.login_sent);
    out.accept = true;
    auto_login_step(a, AppState::Login, true, session, out.fn());
    EXPECT_TRUE(a.account_sent);
    EXPECT_TRUE(a.login_sent);

    // Without credentials even the step out of the intro is not taken, so a normal start is left
    // to the player.
    AutoLogin none;
    EXPECT_EQ(auto_login_step(none, AppState::Intro, true, session, out.fn()), std::nullopt);
}

}  // namespace
}  // namespace client
