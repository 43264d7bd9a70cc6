/*
 * Drives the password overlay from opening to closing, first over the character list against a
 * scripted server and then inside the running HUD. A click sets HudFlags::pw_change_open and an
 * overlay tree appears; Submit turns the two fields into a ChangePassword message; the server's
 * answer comes back as a chat line and decides whether the flag is cleared. The tests read flag,
 * tree and sent messages separately, since they do not change at the same moment. Taking the sent
 * messages empties the record, so a check covers what was sent since the previous one.
 */
#include "ui/hud/pw_change.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/hud_app.h"
#include "common/screen_app.h"
#include "test_server.h"
#include "ui/hud/chat_log.h"
#include "ui/hud/ui_hover.h"
#include "world/game_entity.h"
#include "world/keyboard_captured.h"

namespace client {
namespace {

using engine::Entity;
using game::ClientMessage;

// Logged in as "ann" (password "old") on the character list of the scripted server.
struct PasswordOnCharacters : ::testing::Test {
    // Must stay ahead of sent, which is constructed from it: members are initialised in
    // declaration order.
    test_server::TestServer server{test_server::ServerConfig{.admins = {{"ann", "old"}}}};
    testing::ScreenApp client;
    testing::SentMessages sent{server};

    void SetUp() override {
        testing::connect(client, server);
        client.go(AppState::Login);
        client.net().send(ClientMessage::Login{"ann", "old"});
        ASSERT_TRUE(client.run_until([&] { return client.state() == AppState::Characters; }));
        // Drops the messages of the login, so the first take in a test sees its own traffic alone.
        sent.take(client);
    }
    bool open() { return client.world().resource<HudFlags>().pw_change_open; }
    // Empty when no root exists. The flag can already be false while the tree lives on for a
    // frame, so tests ask for both.
    std::optional<Entity> overlay() {
        for (Entity e : client.world().query<Entity, engine::With<PwChangeRoot>>()) return e;
        return std::nullopt;
    }
    template <class Marker>
    Entity field() {
        return client.single<Marker>();
    }
    std::vector<std::string> notices() {
        // Collects over the whole log, which is not cleared between steps, so the counts add up
        // within a test: one refusal, then three lines, then four.
        std::vector<std::string> out;
        for (const game::ChatEntry& e : client.world().resource<ChatLog>().lines)
            if (e.sender == "[SERVER]") out.push_back(e.text);
        return out;
    }
};

TEST_F(PasswordOnCharacters, the_password_button_opens_the_overlay) {
    client.click("Password");
    EXPECT_TRUE(open());
    ASSERT_TRUE(overlay());
    const Entity root = *overlay();
    EXPECT_TRUE(client.world().get<GameEntity>(root) && client.world().get<MenuRoot>(root));
    EXPECT_EQ(client.get<engine::ui::ComputedNode>(root).size, glm::vec2(1920, 1080));
    std::vector<std::string> parts;
    for (Entity c : client.children(root)) parts.push_back(client.describe(c));
    EXPECT_EQ(parts, (std::vector<std::string>{"text: Change Password", "field: current password",
                                               "field: new password", "node", "node"}));
    for (const char* label : {"Submit", "Cancel"}) {
        const Entity button = client.node_with_text(label);
        EXPECT_TRUE(client.world().get<BlocksClicks>(button)) << label;
        EXPECT_EQ(client.get<engine::ui::ComputedNode>(button).size, glm::vec2(220, 40)) << label;
    }
    for (Entity f : {field<PwOldField>(), field<PwNewField>()}) {
        const TextField tf = client.get<TextField>(f);
        EXPECT_EQ(tf.mode, TextFieldMode::Password);
        EXPECT_EQ(tf.max_len, 32u);
    }
}

TEST_F(PasswordOnCharacters, submit_sends_the_fields_as_typed_and_the_answer_decides) {
    client.click("Password");

    // Empty fields go out empty; the refusal leaves the overlay open with the reason.
    client.click("Submit");
    EXPECT_EQ(sent.take(client), testing::messages(ClientMessage::ChangePassword{"", ""}));
    // Waits on the status rather than a fixed number of frames, because the refusal has to come
    // back from the server first.
    ASSERT_TRUE(client.run_until([&] { return client.session().status == "Wrong password"; }));
    EXPECT_TRUE(open());
    EXPECT_EQ(notices(), (std::vector<std::string>{"Wrong password"}));

    // Two presses, two identical requests; refused, the typed values stay for a correction.
    client.click_field_and_type(field<PwOldField>(), "olt");
    client.click_field_and_type(field<PwNewField>(), " n3w ");
    // The spaces count as typed: " n3w " has five characters, hence five stars before the
    // underscore.
    EXPECT_TRUE(client.shows("*****_")) << "typed as stars";
    client.click("Submit");
    // Pressed again before any answer is awaited: a pending request does not hold back a second
    // one.
    client.click("Submit");
    const ClientMessage wrong = ClientMessage::ChangePassword{"olt", " n3w "};
    EXPECT_EQ(sent.take(client), testing::messages(wrong, wrong));
    // One earlier refusal plus one for each of the two presses makes three.
    ASSERT_TRUE(client.run_until([&] { return notices().size() == 3; }));
    EXPECT_TRUE(open());
    EXPECT_EQ(client.get<TextField>(field<PwNewField>()).value, " n3w ");

    // Corrected, the change is accepted and the overlay closes.
    client.click(field<PwOldField>());
    // Takes the t off olt; the d typed next makes it old, the password the server knows.
    client.backspace();
    client.type("d");
    client.click("Submit");
    EXPECT_EQ(sent.take(client), testing::messages(ClientMessage::ChangePassword{"old", " n3w "}));
    ASSERT_TRUE(client.run_until([&] { return !open(); }));
    client.frame();
    EXPECT_FALSE(overlay());
    ASSERT_TRUE(client.run_until([&] { return notices().size() == 4; }));
    EXPECT_EQ(notices().back(), "Password changed.");
}

TEST_F(PasswordOnCharacters, cancel_and_leaving_the_list_close_it) {
    client.click("Password");
    client.click(field<PwOldField>());
    EXPECT_TRUE(client.world().resource<TextFocus>().entity);
    // Cancel drops the text focus together with the flag, within the click itself; the tree is
    // given one frame more.
    client.click("Cancel");
    EXPECT_FALSE(open());
    EXPECT_FALSE(client.world().resource<TextFocus>().entity);
    client.frame();
    EXPECT_FALSE(overlay());
    EXPECT_TRUE(sent.take(client).empty());

    // The screen beneath cannot be clicked through the darkened layer.
    client.click("Password");
    ASSERT_TRUE(overlay());
    const glm::vec2 back = client.centre(client.node_with_text("Back"));
    client.press_at(back);
    client.release();
    EXPECT_EQ(client.state(), AppState::Characters);
    EXPECT_TRUE(open());

    client.go(AppState::Login);
    EXPECT_FALSE(open());
    EXPECT_FALSE(overlay()) << "removed with the screen";
}

TEST(PasswordInWorld, a_focused_field_holds_the_keyboard_and_escape_closes_it) {
    testing::HudApp hud;
    hud.world().resource_mut<HudFlags>().pw_change_open = true;
    hud.frames(2);
    const Entity old_field = hud.single<PwOldField>();
    // Letters and a digit go into the field as text; inventory_open staying false shows that they
    // did not act as hot keys.
    hud.click_field_and_type(old_field, "ie1");
    EXPECT_EQ(hud.get<TextField>(old_field).value, "ie1");
    EXPECT_TRUE(hud.world().resource<KeyboardCaptured>().value);
    EXPECT_FALSE(hud.world().resource<HudFlags>().inventory_open) << "typing is no hot key";

    // Escape is a hot key only while no field holds the keyboard: a click elsewhere first frees it.
    for (auto [e, text] : hud.world().query<Entity, const engine::ui::Text&>())
        if (text.text == "Change Password") hud.click(e);
    hud.press_named(engine::NamedKey::Escape, engine::KeyCode::Escape);
    EXPECT_FALSE(hud.world().resource<HudFlags>().pw_change_open);
    hud.frame();
    EXPECT_EQ(hud.count<engine::With<PwChangeRoot>>(), 0u);
}

}  // namespace
}  // namespace client
