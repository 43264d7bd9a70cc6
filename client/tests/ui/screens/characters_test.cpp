/*
 * Checks the character list screen: its captions, its layout, and what presses on rows and buttons
 * do to the session, the messages sent and the state. The fixture plants a list in the session
 * before entering, and since the server leaves it unanswered, the tests control exactly what is
 * shown. Buttons act on the highlighted index, so a row has to be pressed before deleting or
 * joining. The last test instead creates a real account and lets the server's answers change the
 * list, to see the highlight follow it.
 */
#include "ui/screens/characters.h"

#include <gtest/gtest.h>

#include "common/screen_app.h"
#include "ui/widgets/theme.h"

namespace client {
namespace {

using game::ClientMessage;
using test_server::TestServer;

TEST(SlotLine, count_and_limit_or_infinity) {
    Session s;
    s.characters = {{"A", "Warrior", 1, {}}, {"B", "Rogue", 4, {}}};
    s.max_characters = 3;
    EXPECT_EQ(slot_line(s), "Characters: 2/3");
    // The special limit switches the format: the count is followed by an infinity sign instead of
    // "/3".
    s.max_characters = UNLIMITED_CHARACTERS;
    EXPECT_EQ(slot_line(s), "Characters: 2 (\u221e)");
    EXPECT_EQ(row_caption(s.characters[1]), "B  [Rogue]  Lv 4");
}

// The character list with a given list, connected to the scripted server (which has no such account, so
// it answers nothing and the list stays as given).
struct CharacterScreen : ::testing::Test {
    TestServer server;
    testing::ScreenApp client;
    testing::SentMessages sent{server};

    // Fills the session before entering, so the first build already sees the given list, and
    // raises the revision because the list was written directly. The default limit of 3 leaves one
    // slot free beside two characters. Nothing is drained, so the request sent on entering is
    // still in the record for the first take().
    void open(std::vector<game::CharacterSummary> characters, bool admin = false, uint32_t max = 3) {
        testing::connect(client, server);
        Session& s = client.session();
        s.characters = std::move(characters);
        s.max_characters = max;
        s.is_admin = admin;
        ++s.characters_rev;
        client.go(AppState::Characters);
    }
    // Returns the children of the list in display order, so an index here matches the index in the
    // session's characters. An empty list has one child as well, its note.
    std::vector<engine::Entity> rows() {
        std::vector<engine::Entity> out;
        for (engine::Entity e : client.children(client.single<CharacterListRoot>())) out.push_back(e);
        return out;
    }
    // The at() call throws for a missing row, so the test fails there instead of reading past the
    // end.
    engine::ui::Color row_colour(size_t i) {
        return client.get<engine::ui::BackgroundColor>(rows().at(i)).color;
    }
};

TEST_F(CharacterScreen, builds_slot_line_list_preview_frame_and_small_buttons) {
    open({{"Ann", "Warrior", 3, {}}, {"Bo", "Priest", 1, {}}});
    EXPECT_EQ(client.outline(), (std::vector<std::string>{"title: Characters", "text: Characters: 2/3",
                                                          "node", "node", "text: Connected."}));
    EXPECT_EQ(client.session().selected, NO_SELECTION);
    // Entering asks the server for the current list even though the session already holds one.
    EXPECT_EQ(sent.take(client), testing::messages(ClientMessage::ListCharacters{}));

    // Index 3 follows the outline above: title, slot line, the node with list and preview, then
    // the row of buttons.
    const engine::Entity button_row = client.children(client.root()).at(3);
    std::vector<std::string> labels;
    for (engine::Entity b : client.children(button_row)) labels.push_back(client.caption(b));
    EXPECT_EQ(labels,
              (std::vector<std::string>{"Join Server", "Create New", "Delete Selected", "Password", "Back"}))
        << "no Accounts for a player";
    const engine::Entity join = client.node_with_text("Join Server");
    EXPECT_EQ(client.get<engine::ui::Node>(join).width, engine::ui::px(170));
    EXPECT_EQ(client.get<engine::ui::Node>(join).height, engine::ui::px(48));
    EXPECT_EQ(client.get<engine::ui::Text>(client.children(join).at(0)).font_size, 18.0f);
    // The caption matches the one on the intro screen, but here the action is entering the world
    // with the highlighted character.
    EXPECT_EQ(client.get<MenuAction>(join), MenuAction::EnterWorld);

    const engine::Entity image = client.single<CharPreviewImage>();
    // The border and the fixed size belong to the image's parent, so the frame is reached from the
    // image.
    const engine::Entity frame = client.world().get<engine::Parent>(image)->entity;
    EXPECT_EQ(client.get<engine::ui::ComputedNode>(frame).size, glm::vec2(288, 288));
    EXPECT_EQ(client.get<engine::ui::BorderColor>(frame).color, theme::BORDER);

    ASSERT_EQ(rows().size(), 2u);
    EXPECT_EQ(client.caption(rows()[0]), "Ann  [Warrior]  Lv 3");
    EXPECT_EQ(client.get<engine::ui::ComputedNode>(rows()[0]).size, glm::vec2(400, 44));
    EXPECT_EQ(row_colour(0), theme::BUTTON);
}

TEST_F(CharacterScreen, an_empty_list_says_so) {
    open({});
    EXPECT_TRUE(client.shows("No characters yet \u2014 create one!"));
    // The note is itself a child of the list, hence one and not zero.
    EXPECT_EQ(rows().size(), 1u);
}

TEST_F(CharacterScreen, a_row_press_highlights_it_and_the_buttons_act_on_the_highlight) {
    open({{"Ann", "Warrior", 3, {}}, {"Bo", "Priest", 1, {}}});
    (void)sent.take(client);
    // The list request from entering was drained just above, so an empty record now shows that
    // neither button sent anything.
    client.click("Join Server");
    client.click("Delete Selected");
    EXPECT_TRUE(sent.take(client).empty()) << "nothing highlighted yet";

    client.click(rows()[1]);
    // One more frame lets the row colours follow the new highlight.
    client.frame();
    EXPECT_EQ(client.session().selected, 1u);
    EXPECT_EQ(row_colour(1), theme::ACCENT);
    EXPECT_EQ(row_colour(0), theme::BUTTON);

    // The server doesn't answer this, so Bo stays listed and highlighted and the next press still
    // refers to him.
    client.click("Delete Selected");
    client.click("Join Server");
    EXPECT_EQ(sent.take(client),
              testing::messages(ClientMessage::DeleteCharacter{"Bo"}, ClientMessage::SelectCharacter{"Bo"}));
    // The chosen name is stored when the request goes out, without waiting for an answer.
    EXPECT_EQ(client.session().character, "Bo");
    EXPECT_EQ(client.state(), AppState::Characters) << "only the server's answer enters the world";
}

TEST_F(CharacterScreen, create_new_needs_a_free_slot) {
    // Two characters with a limit of 2 leave no slot, so the press only shows a message.
    open({{"A", "Warrior", 1, {}}, {"B", "Warrior", 1, {}}}, false, 2);
    client.click("Create New");
    client.frame();
    EXPECT_EQ(client.state(), AppState::Characters);
    EXPECT_TRUE(client.shows("No free character slots \u2014 a Small House adds 2."));
    // Lifting the limit alone is enough; the same two characters no longer block the button.
    client.session().max_characters = UNLIMITED_CHARACTERS;
    client.click("Create New");
    client.frame();
    EXPECT_EQ(client.state(), AppState::CreateCharacter);
}

TEST_F(CharacterScreen, password_opens_the_overlay_flag_and_leaving_clears_it) {
    open({});
    client.click("Password");
    EXPECT_TRUE(client.world().resource<HudFlags>().pw_change_open);
    client.click("Back");
    client.frame();
    EXPECT_EQ(client.state(), AppState::Characters) << "the overlay keeps the list beneath from clicks";
    // The state is set directly because the open overlay keeps the Back button from working.
    client.world().resource_mut<engine::NextState<AppState>>().set(AppState::Login);
    client.frame();
    EXPECT_EQ(client.state(), AppState::Login);
    EXPECT_TRUE(client.net().connected) << "leaving keeps the connection";
    // If the flag survived, the overlay would be open again on the next visit.
    EXPECT_FALSE(client.world().resource<HudFlags>().pw_change_open);
}

TEST_F(CharacterScreen, accounts_is_offered_to_admins_and_acts_only_while_admin) {
    open({}, true);
    const engine::Entity accounts = client.node_with_text("Accounts");
    // The button was built while the session was an administrator's. The flag is withdrawn
    // afterwards, so the press must check it again instead of relying on the button being there.
    client.session().is_admin = false;
    client.click(accounts);
    client.frame();
    EXPECT_EQ(client.state(), AppState::Characters);
    client.session().is_admin = true;
    client.click(accounts);
    client.frame();
    EXPECT_EQ(client.state(), AppState::Accounts);
}

TEST(CharacterScreenFlow, deleting_the_last_row_moves_the_highlight_onto_the_new_last_row) {
    TestServer server;
    testing::ScreenApp client;
    testing::connect(client, server);
    // A fresh account starts without characters, so exactly the two created next make up the list.
    client.net().send(ClientMessage::CreateAccount{"eve", "pw"});
    for (const char* name : {"One", "Two"})
        client.net().send(ClientMessage::CreateCharacter{name, "Warrior"});
    client.go(AppState::Characters);
    ASSERT_TRUE(client.run_until([&] { return client.session().characters.size() == 2; }));
    // The session holds the new list before the rows need to show it; these frames let them be
    // built before one is clicked.
    client.frames(2);
    client.click(client.node_with_text("Two  [Warrior]  Lv 1"));
    client.click("Delete Selected");
    ASSERT_TRUE(client.run_until([&] { return client.shows("Character deleted"); }));
    client.frames(2);
    // The highlight was index 1 of two rows. With one row left that index is past the end, so it
    // becomes 0.
    EXPECT_EQ(client.session().selected, 0u);
    EXPECT_FALSE(client.shows("Two  [Warrior]  Lv 1"));
    EXPECT_NE(client.get<engine::ui::BackgroundColor>(client.node_with_text("One  [Warrior]  Lv 1")).color,
              theme::BUTTON)
        << "an index past the end of the shorter list is brought back onto its last row";
}

}  // namespace
}  // namespace client
