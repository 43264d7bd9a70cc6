#include "scenario.h"

#include <gtest/gtest.h>

namespace test_server {
namespace {

using game::ClientMessage;
using game::ServerMessage;

template <class T>
const T* as(const ServerMessage& m) {
    return std::get_if<T>(&m.value);
}

TEST(Scenario, account_character_and_world_flow) {
    World world;
    Conversation talk;
    auto out = respond(world, talk, ClientMessage::Login{"ann", "pw"});
    ASSERT_EQ(out.size(), 1u);
    EXPECT_TRUE(as<ServerMessage::LoginFail>(out[0]));

    out = respond(world, talk, ClientMessage::CreateAccount{"Ann", "pw"});
    ASSERT_TRUE(as<ServerMessage::CreateAccountOk>(out.at(0)));
    EXPECT_TRUE(as<ServerMessage::CreateAccountFail>(
        respond(world, talk, ClientMessage::CreateAccount{"Ann", "x"}).at(0)));
    EXPECT_TRUE(as<ServerMessage::LoginOk>(respond(world, talk, ClientMessage::Login{"Ann", "pw"}).at(0)));

    out = respond(world, talk, ClientMessage::CreateCharacter{"Hero", "Rogue"});
    ASSERT_EQ(out.size(), 2u);
    EXPECT_TRUE(as<ServerMessage::CreateCharacterOk>(out[0]));
    const auto* list = as<ServerMessage::CharacterList>(out[1]);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->characters.at(0).name, "Hero");

    EXPECT_TRUE(tick(talk).empty()) << "nothing happens before a character enters";
    out = respond(world, talk, ClientMessage::SelectCharacter{"Hero"});
    ASSERT_EQ(out.size(), 3u);
    EXPECT_TRUE(as<ServerMessage::SelectCharacterOk>(out[0]));
    EXPECT_TRUE(as<ServerMessage::PlayerData>(out[1]));
    const auto* state = as<ServerMessage::WorldState>(out[2]);
    ASSERT_TRUE(state);
    const game::WorldSnapshot& w = state->data;
    EXPECT_TRUE(w.full);
    EXPECT_TRUE(w.characters.contains("ann:hero"));
    EXPECT_FALSE(w.mobs.empty());
    EXPECT_FALSE(w.npcs.empty());
    EXPECT_FALSE(w.corpses.empty());
    EXPECT_FALSE(w.houses.empty());
    EXPECT_TRUE(w.chest.has_value());
    EXPECT_FALSE(w.chat_log.empty());

    // Later ticks move the mobs and, every tenth, add combat and chat.
    const auto first = tick(talk);
    const auto* moved = as<ServerMessage::WorldState>(first.at(0));
    ASSERT_TRUE(moved);
    EXPECT_FALSE(moved->data.full);
    EXPECT_NE(moved->data.mobs.at(1).position, w.mobs.at(1).position);
    size_t combat = 0;
    for (int i = 0; i < 9; ++i)
        for (const auto& m : tick(talk))
            combat += as<ServerMessage::Attack>(m) || as<ServerMessage::Heal>(m) || as<ServerMessage::Xp>(m);
    EXPECT_EQ(combat, 3u);
}

TEST(Scenario, closed_account_creation_and_full_slots) {
    World world;
    world.account_creation_open = false;
    Conversation talk;
    EXPECT_TRUE(as<ServerMessage::CreateAccountFail>(
        respond(world, talk, ClientMessage::CreateAccount{"a", "b"}).at(0)));

    world.account_creation_open = true;
    respond(world, talk, ClientMessage::CreateAccount{"a", "b"});
    for (const char* name : {"A", "B", "C"})
        respond(world, talk, ClientMessage::CreateCharacter{name, "Warrior"});
    EXPECT_TRUE(as<ServerMessage::CreateCharacterFail>(
        respond(world, talk, ClientMessage::CreateCharacter{"D", "Warrior"}).at(0)));
    EXPECT_TRUE(as<ServerMessage::SelectCharacterFail>(
        respond(world, talk, ClientMessage::SelectCharacter{"D"}).at(0)));
}

TEST(Scenario, delete_and_password_change) {
    World world;
    Conversation talk;
    respond(world, talk, ClientMessage::CreateAccount{"ann", "old pw"});
    respond(world, talk, ClientMessage::CreateCharacter{"Hero", "Warrior"});

    EXPECT_EQ(respond(world, talk, ClientMessage::DeleteCharacter{"Nobody"}),
              std::vector<ServerMessage>{ServerMessage::DeleteCharacterFail{"No such character"}});
    const std::vector<ServerMessage> deleted = respond(world, talk, ClientMessage::DeleteCharacter{"Hero"});
    ASSERT_EQ(deleted.size(), 2u);
    EXPECT_EQ(deleted[0], ServerMessage(ServerMessage::DeleteCharacterOk{}));
    EXPECT_EQ(deleted[1],
              ServerMessage(ServerMessage::CharacterList{{}, MAX_CHARACTERS, world.unlocked_classes}));

    struct Case {
        const char* old_password;
        const char* new_password;
        ServerMessage answer;
    };
    const Case cases[] = {
        {"wrong", "x", ServerMessage::PasswordChangeFail{"Wrong password"}},
        {"old pw", "", ServerMessage::PasswordChangeFail{"The new password is empty"}},
        {"old pw", "new pw", ServerMessage::PasswordChangeOk{}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(respond(world, talk, ClientMessage::ChangePassword{c.old_password, c.new_password}),
                  std::vector<ServerMessage>{c.answer})
            << c.old_password << " -> " << c.new_password;
    }
    EXPECT_EQ(world.accounts.at("ann").password, "new pw");
}

TEST(Scenario, administrators_list_grant_revoke_and_create_accounts) {
    World world;
    world.accounts["root"] = Account{"pw", {}, true};
    Conversation player;
    respond(world, player, ClientMessage::CreateAccount{"ann", "pw"});
    const std::vector<ServerMessage> refused{ServerMessage::AdminActionFail{"Not an administrator"}};
    EXPECT_EQ(respond(world, player, ClientMessage::AdminListAccounts{}), refused);
    EXPECT_EQ(respond(world, player, ClientMessage::AdminSetAdmin{"ann", true}), refused);
    EXPECT_EQ(respond(world, player, ClientMessage::AdminCreateAccount{"x", "y"}), refused);

    Conversation admin;
    const std::vector<ServerMessage> admin_login{ServerMessage::LoginOk{{}, true, MAX_CHARACTERS}};
    EXPECT_EQ(respond(world, admin, ClientMessage::Login{"root", "pw"}), admin_login);
    const auto listed = [](std::vector<game::AdminAccountInfo> accounts) {
        return std::vector<ServerMessage>{ServerMessage::AdminAccounts{std::move(accounts)}};
    };
    EXPECT_EQ(respond(world, admin, ClientMessage::AdminListAccounts{}),
              listed({{"ann", false, 0}, {"root", true, 0}}));
    EXPECT_EQ(respond(world, admin, ClientMessage::AdminSetAdmin{"ann", true}),
              listed({{"ann", true, 0}, {"root", true, 0}}));
    EXPECT_EQ(respond(world, admin, ClientMessage::AdminCreateAccount{"bo", "secret"}),
              listed({{"ann", true, 0}, {"bo", false, 0}, {"root", true, 0}}));
    EXPECT_EQ(respond(world, admin, ClientMessage::AdminCreateAccount{"bo", "z"}),
              std::vector<ServerMessage>{ServerMessage::AdminActionFail{"Account already exists"}});
    EXPECT_EQ(respond(world, admin, ClientMessage::AdminSetAdmin{"nobody", true}),
              std::vector<ServerMessage>{ServerMessage::AdminActionFail{"No such account"}});

    // Revoking one's own rights also tells the client it is no longer an administrator.
    const std::vector<ServerMessage> own = respond(world, admin, ClientMessage::AdminSetAdmin{"root", false});
    ASSERT_EQ(own.size(), 2u);
    EXPECT_EQ(own[0], ServerMessage(ServerMessage::AdminStatus{false}));
}

}  // namespace
}  // namespace test_server
