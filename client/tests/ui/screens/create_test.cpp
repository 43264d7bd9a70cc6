/*
 * Tests the character creation screen: which class is selected on entry, how locked classes look
 * and refuse presses, and what Create sends. The fixture works without a server, since the lock
 * rules are decided from the session's list of unlocked classes. Only the last test connects, to
 * compare the messages that go out. Refusals appear in the session status, while the hint line
 * speaks about the class currently selected.
 */
#include "ui/screens/create.h"

#include <gtest/gtest.h>

#include "common/screen_app.h"
#include "ui/widgets/theme.h"

namespace client {
namespace {

using game::ClientMessage;
using test_server::TestServer;

struct CreateScreen : ::testing::Test {
    testing::ScreenApp client;
    // The session is filled before entering so the first build sees it. One existing character
    // gives counts such as "1/3", and the extra frame lets colours and hint settle.
    void open(std::vector<std::string> unlocked, uint32_t max = 3) {
        Session& s = client.session();
        s.unlocked_classes = std::move(unlocked);
        s.max_characters = max;
        s.characters = {{"Old", "Warrior", 2, {}}};
        client.go(AppState::CreateCharacter);
        client.frame();
    }
    engine::Entity class_button(std::string_view name) { return client.node_with_text(name); }
    engine::ui::Color colour(std::string_view name) {
        return client.get<engine::ui::BackgroundColor>(class_button(name)).color;
    }
    std::string hint() { return client.text_of(client.single<ClassHintText>()); }
};

TEST_F(CreateScreen, first_visit_selects_warrior_and_dims_locked_classes) {
    // Even with no class listed as unlocked, Warrior is selected and usable; only the other two
    // are dimmed.
    open({});
    EXPECT_EQ(client.outline(),
              (std::vector<std::string>{"title: Create Character", "text: Characters: 1/3",
                                        "field: character name", "text: Class:", "node",
                                        "text: ", "button: Create", "button: Back", "text: "}));
    EXPECT_EQ(client.session().selected_class, "Warrior");
    EXPECT_EQ(colour("Warrior"), theme::ACCENT);
    // The last number is the opacity: a locked class is drawn at 0.35 so that it looks faded.
    EXPECT_EQ(colour("Rogue"), (engine::ui::Color{0.25f, 0.28f, 0.30f, 0.35f}));
    EXPECT_EQ(colour("Priest"), (engine::ui::Color{0.25f, 0.28f, 0.30f, 0.35f}));
    EXPECT_EQ(client.get<engine::ui::Node>(class_button("Rogue")).width, engine::ui::px(130));

    client.click(class_button("Rogue"));
    EXPECT_EQ(client.session().status, "Rogue is locked \u2014 this server needs a Tavern.");
    EXPECT_EQ(client.session().selected_class, "Warrior");
    client.click(class_button("Priest"));
    EXPECT_EQ(client.session().status, "Priest is locked \u2014 this server needs a Chapel.");
    // Pressing locked classes left Warrior selected, so the hint has nothing to report although
    // the status does.
    EXPECT_EQ(hint(), "");
}

TEST_F(CreateScreen, an_unlocked_class_can_be_picked_and_no_limit_reads_infinity) {
    open({"Warrior", "Rogue"}, UNLIMITED_CHARACTERS);
    EXPECT_TRUE(client.shows("Characters: 1 (\u221e)"));
    client.click(class_button("Rogue"));
    client.frame();
    EXPECT_EQ(client.session().selected_class, "Rogue");
    EXPECT_EQ(colour("Rogue"), theme::ACCENT);
    EXPECT_EQ(colour("Warrior"), theme::BUTTON);
    EXPECT_EQ(hint(), "");
}

TEST_F(CreateScreen, a_class_locked_since_an_earlier_visit_shows_the_hint_and_blocks_create) {
    // Set before entering, because a class chosen earlier is kept on the next visit and only an
    // unset one falls back to Warrior.
    client.session().selected_class = "Priest";
    open({"Warrior"});
    EXPECT_EQ(hint(), "Locked \u2014 needs a Chapel on this server");
    // A name is filled in so that the refusal can only come from the locked class.
    client.click_field_and_type(client.single<CharNameField>(), "Zed");
    client.click("Create");
    EXPECT_EQ(client.session().status, "Pick an unlocked class.");
}

TEST(CreateScreenSends, create_sends_the_name_as_typed_and_enter_or_an_empty_name_send_nothing) {
    TestServer server;
    testing::ScreenApp client;
    testing::SentMessages sent{server};
    testing::connect(client, server);
    client.go(AppState::CreateCharacter);
    // Pressed while the name is still empty. The empty record checked below covers both this press
    // and the Enter key.
    client.click("Create");
    const engine::Entity name = client.single<CharNameField>();
    EXPECT_EQ(client.get<TextField>(name).max_len, 24u);
    client.click_field_and_type(name, " Sir Ann ");
    client.enter();
    EXPECT_TRUE(sent.take(client).empty());
    client.click("Create");
    // The spaces around the name are sent unchanged; the screen does not trim them.
    EXPECT_EQ(sent.take(client), testing::messages(ClientMessage::CreateCharacter{" Sir Ann ", "Warrior"}));
    client.click("Back");
    client.frame();
    EXPECT_EQ(client.state(), AppState::Characters);
}

}  // namespace
}  // namespace client
