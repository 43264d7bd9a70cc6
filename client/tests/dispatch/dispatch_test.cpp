/*
 * Checks how queued server messages change the client's state, without an engine or a network. The
 * Fixture owns each target and keeps it between runs, so a test can send several batches and look
 * at the combined effect; run() queues messages, dispatches once and returns the requested state
 * change. A pending connection error takes precedence over the inbox, and a version mismatch ends
 * the batch. The tests also pin down the chat limits and the revision counters that tell when data
 * was replaced.
 */
#include "dispatch/dispatch.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace client {
namespace {

using game::ServerMessage;

// Every resource the dispatcher writes, with defaults.
struct Fixture {
    NetClient net;
    Session session;
    WorldState world;
    PlayerData player;
    ChatLog chat;
    ChatExtras extras;
    // Collects the requests of all runs in this fixture; nothing here empties it.
    std::vector<FxEvent> fx;
    GatherProgress gather;
    DepletedNodes depleted;
    TextFocus focus;
    HudFlags hud;
    AdminAccounts admin;
    VendorShop shop;
    HouseChestState house_chest;
    CorpseLootState corpse_loot;

    DispatchResult run(std::vector<ServerMessage> messages, AppState current) {
        // Appended behind anything an earlier run held back, so older messages are applied first.
        for (auto& m : messages) net.inbox.push_back(std::move(m));
        // Holds references into the fixture, which is how the tests can read the results from its
        // members afterwards.
        DispatchTargets t{net,
                          session,
                          world,
                          player,
                          chat,
                          extras,
                          fx,
                          gather,
                          depleted,
                          focus,
                          hud,
                          admin,
                          {shop, house_chest, corpse_loot}};
        // The current state is passed in by value of the caller's choice; a requested move is only
        // returned, so the next run does not start from it by itself.
        return dispatch_messages(t, current);
    }
};

game::ChatEntry line(const char* sender, const char* text, int64_t time) {
    return {sender, text, time};
}

game::CharacterSummary character(const char* name) {
    return {name, "Warrior", 1, {}};
}

TEST(Dispatch, connection_and_account_replies) {
    struct Case {
        const char* name;
        std::vector<ServerMessage> messages;
        AppState current;
        std::optional<AppState> next;
        std::string status;
    };
    // An empty fourth entry means no move is requested. Each case starts with the status "old", so
    // "old" in the last column means the message left it alone and "" means it was cleared. In the
    // final case both messages are judged against Login, where SelectCharacterOk requests no move
    // to Game, so the Characters from LoginOk stands.
    const std::vector<Case> cases = {
        {"connect ok", {ServerMessage::ConnectOk{"0.19.0", true}}, AppState::JoinServer, {}, "Connected."},
        {"connect fail", {ServerMessage::ConnectFail{"full"}}, AppState::JoinServer, {}, "full"},
        {"login ok on Login",
         {ServerMessage::LoginOk{{character("A")}, true, 3}},
         AppState::Login,
         AppState::Characters,
         ""},
        {"login ok elsewhere", {ServerMessage::LoginOk{{}, false, 3}}, AppState::JoinServer, {}, ""},
        {"account ok",
         {ServerMessage::CreateAccountOk{{}, false, 2}},
         AppState::Login,
         AppState::Characters,
         ""},
        {"login fail", {ServerMessage::LoginFail{"wrong"}}, AppState::Login, {}, "wrong"},
        {"account fail", {ServerMessage::CreateAccountFail{"exists"}}, AppState::Login, {}, "exists"},
        {"character created",
         {ServerMessage::CreateCharacterOk{}},
         AppState::CreateCharacter,
         AppState::Characters,
         ""},
        {"character created elsewhere", {ServerMessage::CreateCharacterOk{}}, AppState::Characters, {}, ""},
        {"create fail",
         {ServerMessage::CreateCharacterFail{"taken"}},
         AppState::CreateCharacter,
         {},
         "taken"},
        {"selected", {ServerMessage::SelectCharacterOk{}}, AppState::Characters, AppState::Game, "old"},
        {"selected while creating",
         {ServerMessage::SelectCharacterOk{}},
         AppState::CreateCharacter,
         {},
         "old"},
        {"select fail", {ServerMessage::SelectCharacterFail{"no"}}, AppState::Characters, {}, "no"},
        {"deleted", {ServerMessage::DeleteCharacterOk{}}, AppState::Characters, {}, "Character deleted"},
        {"delete fail", {ServerMessage::DeleteCharacterFail{"no"}}, AppState::Characters, {}, "no"},
        {"two moves: the later wins",
         {ServerMessage::LoginOk{{}, false, 1}, ServerMessage::SelectCharacterOk{}},
         AppState::Login,
         AppState::Characters,
         ""},
    };
    for (const auto& c : cases) {
        // A fresh fixture per case keeps one reply's session changes out of the next.
        Fixture f;
        f.session.status = "old";
        const auto result = f.run(c.messages, c.current);
        EXPECT_EQ(result.next_state, c.next) << c.name;
        EXPECT_EQ(f.session.status, c.status) << c.name;
        EXPECT_TRUE(f.net.inbox.empty()) << c.name;
    }
}

TEST(Dispatch, login_and_list_replies_fill_the_session) {
    Fixture f;
    f.run({ServerMessage::ConnectOk{"0.19.0", true}, ServerMessage::LoginOk{{character("A")}, true, 3}},
          AppState::Login);
    EXPECT_TRUE(f.session.account_creation_open);
    EXPECT_TRUE(f.session.is_admin);
    EXPECT_EQ(f.session.max_characters, 3u);
    // Counts the character lists received: ConnectOk brings none, LoginOk brings the first.
    EXPECT_EQ(f.session.characters_rev, 1u);
    ASSERT_EQ(f.session.characters.size(), 1u);

    // Unlike LoginOk, a plain list must not clear the status, or a notice such as "Character
    // deleted" would vanish as soon as the new list arrived.
    f.session.status = "kept";
    f.run({ServerMessage::CharacterList{{character("A"), character("B")}, 4, {"Warrior", "Rogue"}}},
          AppState::Characters);
    EXPECT_EQ(f.session.characters.size(), 2u);
    EXPECT_EQ(f.session.max_characters, 4u);
    EXPECT_THAT(f.session.unlocked_classes, ::testing::ElementsAre("Warrior", "Rogue"));
    EXPECT_EQ(f.session.characters_rev, 2u);
    EXPECT_EQ(f.session.status, "kept");

    // The highlighted last character was deleted: the shorter list moves the highlight onto a real row.
    f.session.selected = 1;
    f.run({ServerMessage::CharacterList{{character("A")}, 4, {"Warrior"}}}, AppState::Characters);
    EXPECT_EQ(f.session.selected, 0u);
    // An empty list has no row to fall back to, so the highlight becomes the marker value instead
    // of 0, which would point past the end.
    f.run({ServerMessage::LoginOk{{}, false, 3}}, AppState::Characters);
    EXPECT_EQ(f.session.selected, NO_CHARACTER_SELECTED);
}

TEST(Dispatch, a_version_mismatch_disconnects_and_drops_the_rest_of_the_batch) {
    Fixture f;
    // Both messages arrive in one batch, so the login is already queued when the mismatch is
    // found. The expected texts contain the client version as a literal and have to change along
    // with it.
    const auto result = f.run({ServerMessage::ConnectOk{"0.18.9", true}, ServerMessage::LoginOk{{}, true, 2}},
                              AppState::Login);
    EXPECT_EQ(result.next_state, std::nullopt);
    EXPECT_FALSE(f.session.is_admin) << "the LoginOk after it is not applied";
    EXPECT_EQ(f.session.characters_rev, 0u);
    // The rest of the batch is discarded, not held back as it is after a lost connection.
    EXPECT_TRUE(f.net.inbox.empty());
    EXPECT_EQ(f.net.last_error, "Version mismatch (server 0.18.9, client 0.19.0) \u2014 update the client");

    // The mismatch only stored last_error. The following run handles it like any other lost
    // connection, which is where the status and the move to JoinServer come from.
    const auto next = f.run({}, AppState::Login);
    EXPECT_EQ(next.next_state, AppState::JoinServer);
    EXPECT_EQ(f.session.status,
              "Disconnected: Version mismatch (server 0.18.9, client 0.19.0) \u2014 update the client");
}

TEST(Dispatch, a_lost_connection_resets_flags_and_holds_the_inbox_back) {
    for (AppState current :
         {AppState::Intro, AppState::JoinServer, AppState::Login, AppState::Settings, AppState::Game}) {
        Fixture f;
        f.net.last_error = "Connection lost";
        f.session.is_admin = true;
        f.session.account_creation_open = true;
        f.hud.admin_open = true;
        f.hud.inventory_open = true;
        f.focus.entity = engine::Entity{1, 0};
        const auto result = f.run({ServerMessage::ConnectFail{"later"}}, current);
        // Relies on the order of the AppState enumerators: Login, Settings and Game go back to
        // JoinServer, while Intro and JoinServer stay where they are. Moving an enumerator across
        // Login changes this expectation.
        const bool moves = current >= AppState::Login;
        EXPECT_EQ(result.next_state, moves ? std::optional(AppState::JoinServer) : std::nullopt)
            << to_text(current);
        EXPECT_EQ(f.session.status, "Disconnected: Connection lost");
        EXPECT_FALSE(f.session.is_admin);
        EXPECT_FALSE(f.session.account_creation_open);
        // The admin window depends on the admin right that was just lost, so it closes; the
        // inventory window is left as the player had it.
        EXPECT_FALSE(f.hud.admin_open);
        EXPECT_TRUE(f.hud.inventory_open);
        // Keyboard focus is released, so typing does not keep going into a field of the screen
        // being left.
        EXPECT_FALSE(f.focus.entity);
        // Taking the error out makes sure the disconnect is handled once and the next run reaches
        // the inbox.
        EXPECT_FALSE(f.net.last_error);
        EXPECT_EQ(f.net.inbox.size(), 1u) << "applied in the next frame";
        // Now the held ConnectFail is applied, and its text replaces the disconnect status.
        f.run({}, current);
        EXPECT_EQ(f.session.status, "later");
    }
}

TEST(Dispatch, admin_password_and_notices) {
    Fixture f;
    f.hud.admin_open = true;
    f.hud.pw_change_open = true;
    f.session.is_admin = true;
    // A confirmed admin keeps the window as it is; only the refusal below closes it and clears the
    // right.
    f.run({ServerMessage::AdminStatus{true}}, AppState::Game);
    EXPECT_TRUE(f.hud.admin_open);
    f.run({ServerMessage::AdminStatus{false}}, AppState::Game);
    EXPECT_FALSE(f.hud.admin_open);
    EXPECT_FALSE(f.session.is_admin);

    f.run({ServerMessage::AdminAccounts{{{"ann", true, 2}}}}, AppState::Accounts);
    // An empty reply still replaces the accounts and still raises the revision, giving 2 after two
    // replies.
    f.run({ServerMessage::AdminAccounts{{}}}, AppState::Accounts);
    EXPECT_TRUE(f.admin.accounts.empty());
    EXPECT_EQ(f.admin.rev, 2u);

    // Eight replies in one batch give eight chat lines in arrival order. The status ends as
    // "denied" from the third, so the five failures after it write to the chat but not to the
    // status.
    f.run({ServerMessage::PasswordChangeOk{}, ServerMessage::PasswordChangeFail{"weak"},
           ServerMessage::AdminActionFail{"denied"}, ServerMessage::BuyItemFail{"poor"},
           ServerMessage::PlaceHouseFail{"blocked"}, ServerMessage::DemolishHouseFail{"not yours"},
           ServerMessage::CorpseLootFail{"gone"}, ServerMessage::HouseChestFail{"locked"}},
          AppState::Game);
    EXPECT_FALSE(f.hud.pw_change_open);
    EXPECT_EQ(f.session.status, "denied");
    std::vector<std::string> texts;
    for (const auto& l : f.chat.lines) {
        EXPECT_EQ(l.sender, "[SERVER]");
        // These replies carry no time of their own, so the client has to stamp the line with its
        // clock. The stamp matters later, when the lines are merged with the server's by time.
        EXPECT_GT(l.time, 1'600'000'000);
        texts.push_back(l.text);
    }
    EXPECT_THAT(texts, ::testing::ElementsAre("Password changed.", "weak", "denied", "poor", "blocked",
                                              "not yours", "gone", "locked"));
    // Notices go to both lists, so they can be merged in again when a full snapshot brings the
    // server's own log.
    EXPECT_EQ(f.extras.lines, f.chat.lines);
}

TEST(Dispatch, chat_lines_are_appended_and_trimmed) {
    Fixture f;
    for (int i = 0; i < 100; ++i) f.extras.lines.push_back(line("x", "old extra", i));
    // Each notice lands in both lists: chat grows to 120 and the extras to 100 + 120 = 220.
    for (int i = 0; i < 120; ++i) push_private(f.chat, f.extras, "notice");
    EXPECT_EQ(f.chat.lines.size(), 120u) << "notices trim nothing";

    // A public line trims the chat from 121 to 100 entries but leaves the extras at 220.
    f.run({ServerMessage::Chat{"bob", "hi", 5, false}}, AppState::Game);
    EXPECT_EQ(f.chat.lines.size(), 100u);
    EXPECT_EQ(f.chat.lines.back(), line("bob", "hi", 5));
    EXPECT_EQ(f.extras.lines.size(), 220u) << "public lines do not touch the extras";

    // A private line is added to both lists and trims both, so the extras now drop from 221 to
    // 100.
    f.run({ServerMessage::Chat{"eve", "psst", 1, true}}, AppState::Game);
    EXPECT_EQ(f.extras.lines.size(), 100u);
    EXPECT_EQ(f.extras.lines.back(), line("eve", "psst", 1));
    EXPECT_EQ(f.chat.lines.back(), line("eve", "psst", 1)) << "arrival order, not time order";
}

TEST(Dispatch, server_notices_without_end_keep_a_bounded_backlog) {
    Fixture f;
    std::vector<ServerMessage> failures;
    // Texts run from "0" to the limit plus 499. With 500 entries too many, "0" to "499" are
    // dropped and "500" comes first.
    for (size_t i = 0; i < CHAT_BACKLOG_LIMIT + 500; ++i)
        failures.push_back(ServerMessage::BuyItemFail{std::to_string(i)});
    f.run(std::move(failures), AppState::Game);
    ASSERT_EQ(f.extras.lines.size(), CHAT_BACKLOG_LIMIT);
    ASSERT_EQ(f.chat.lines.size(), CHAT_BACKLOG_LIMIT);
    EXPECT_EQ(f.extras.lines.front().text, "500") << "the oldest go first";
    EXPECT_EQ(f.chat.lines.back().text, std::to_string(CHAT_BACKLOG_LIMIT + 499));

    // The chat limit still applies where it always did.
    f.run({ServerMessage::Chat{"eve", "psst", 1, true}}, AppState::Game);
    // A private chat line trims both lists to the smaller chat limit, well below the backlog limit
    // that notices alone are held to.
    EXPECT_EQ(f.extras.lines.size(), CHAT_LIMIT);
    EXPECT_EQ(f.chat.lines.size(), CHAT_LIMIT);
}

TEST(Dispatch, full_snapshots_merge_chat_with_the_extras_by_time) {
    Fixture f;
    game::WorldSnapshot snap;
    snap.full = true;
    // Server times are the even numbers 0 to 158, and the extras below take the odd numbers 1 to
    // 59, so the two lists have to be interleaved. One more extra shares the time 158 to test a
    // tie.
    for (int i = 0; i < 80; ++i) snap.chat_log.push_back(line("srv", "s", 2 * i));
    for (int i = 0; i < 30; ++i) f.extras.lines.push_back(line("me", "e", 2 * i + 1));
    f.extras.lines.push_back(line("me", "same second", 158));
    f.run({ServerMessage::WorldState{snap}}, AppState::Game);

    ASSERT_EQ(f.chat.lines.size(), 100u);
    // There are 80 + 31 = 111 lines for 100 places. Times 0 to 10 are the eleven oldest, so 11
    // comes first.
    EXPECT_EQ(f.chat.lines.front().time, 11) << "the 11 oldest of both lists go";
    EXPECT_EQ(f.chat.lines[f.chat.lines.size() - 2], line("srv", "s", 158))
        << "server line first in a second";
    EXPECT_EQ(f.chat.lines.back(), line("me", "same second", 158));
    // The merge copies the extras and leaves them in place, so the next full snapshot can include
    // them again.
    EXPECT_EQ(f.extras.lines.size(), 31u);
    EXPECT_TRUE(f.world.snapshot.chat_log.empty()) << "stored without its chat";
    EXPECT_TRUE(f.world.received);
    EXPECT_EQ(f.world.rev, 1u);
}

TEST(Dispatch, partial_snapshots_keep_houses_and_chest_of_the_same_revision) {
    Fixture f;
    game::WorldSnapshot full;
    full.full = true;
    full.houses = {{1, 2, game::HouseKind::House, game::HouseFacing::South, "a", "a"}};
    full.chest = game::ChestSnapshot{{1, 1}, {}, 9};
    full.houses_rev = 4;
    full.chest_rev = 7;
    // Only the tile coordinates end up in the set; the third number of each entry is not kept
    // there.
    full.depleted_nodes = {{3, 4, 1.0f}, {5, 6, 2.0f}};
    f.run({ServerMessage::WorldState{full}}, AppState::Game);
    EXPECT_EQ(f.depleted.tiles, (std::set<Tile>{{3, 4}, {5, 6}}));

    f.chat.lines = {line("a", "b", 1)};
    game::WorldSnapshot same;
    // Houses and chest are left empty, but the revisions match the stored ones. That reads as
    // "unchanged", so the stored data has to survive instead of being overwritten with nothing.
    same.houses_rev = 4;
    same.chest_rev = 7;
    same.chat_log = {line("p", "q", 2)};
    f.run({ServerMessage::WorldState{same}}, AppState::Game);
    EXPECT_EQ(f.world.snapshot.houses, full.houses);
    EXPECT_EQ(f.world.snapshot.chest, full.chest);
    // The stored snapshot keeps its chat here, in contrast to a full one, whose lines move into
    // the chat list.
    EXPECT_EQ(f.world.snapshot.chat_log.size(), 1u) << "kept as it came";
    EXPECT_EQ(f.chat.lines.size(), 1u) << "not merged";
    // Depleted nodes have no revision to compare, so an empty list really means that none are
    // left.
    EXPECT_TRUE(f.depleted.tiles.empty());

    game::WorldSnapshot newer;
    // The two revisions are compared separately. Houses go from 4 to 5, so the empty list is taken
    // as the new truth, while the chest stays at 7 and is kept.
    newer.houses_rev = 5;
    newer.chest_rev = 7;
    f.run({ServerMessage::WorldState{newer}}, AppState::Game);
    EXPECT_TRUE(f.world.snapshot.houses.empty());
    EXPECT_EQ(f.world.snapshot.chest, full.chest);
    // Counts all snapshots applied, full or partial.
    EXPECT_EQ(f.world.rev, 3u);
}

TEST(Dispatch, combat_messages_become_effect_requests_in_order) {
    Fixture f;
    // Sent in the Intro state to show that effects do not depend on being in the game.
    f.run({ServerMessage::Attack{
               game::TargetType::Mob, "7", game::TargetType::Player, "a:b", 12, "axe", {1, 2}, {3, 4}},
           ServerMessage::Heal{game::TargetType::Player, "a:b", 5, {6, 7}}, ServerMessage::Xp{25, {8, 9}}},
          AppState::Intro);
    ASSERT_EQ(f.fx.size(), 3u);
    // The request keeps the attacker, both positions and the amount 12; the target and the weapon
    // name are dropped.
    EXPECT_EQ(f.fx[0], (FxEvent{FxEvent::Attack{game::TargetType::Mob, "7", {1, 2}, {3, 4}, 12}}));
    EXPECT_EQ(f.fx[1], (FxEvent{FxEvent::Heal{{6, 7}, 5}}));
    EXPECT_EQ(f.fx[2], (FxEvent{FxEvent::Xp{{8, 9}, 25}}));
}

TEST(Dispatch, goods_gathering_and_containers) {
    Fixture f;
    ServerMessage::PlayerData data;
    data.inventory.size = 15;
    // The slot list is filled to match the stated size of 15, and the whole inventory is taken
    // over as one value.
    data.inventory.slots.resize(15);
    data.equipment = {{"MainHand", "Sword_01"}};
    data.coins = 99;
    f.run({data, ServerMessage::GatherStart{3, 4, 2.5f}}, AppState::Game);
    ASSERT_TRUE(f.player.inventory);
    EXPECT_EQ(f.player.inventory->slots.size(), 15u);
    EXPECT_EQ(f.player.equipment.at("MainHand"), "Sword_01");
    EXPECT_EQ(f.player.coins, 99);
    // Marks the goods as new for whoever displays them.
    EXPECT_TRUE(f.player.dirty);
    EXPECT_TRUE(f.gather.started);
    EXPECT_EQ(f.gather.tx, 3);
    EXPECT_EQ(f.gather.duration_secs, 2.5f);
    f.run({ServerMessage::GatherEnd{"Log", 1}}, AppState::Game);
    // The end message clears the running flag, whatever was gathered.
    EXPECT_FALSE(f.gather.started);

    // Three container replies in one batch must fill three separate targets without disturbing
    // each other.
    f.run({ServerMessage::VendorStock{"smith", {{"Bread", 5, true, {}}}, {{"Axe", 1, 10}}},
           ServerMessage::CorpseLoot{7, {{"Bread", 1, 20, "Food"}}, 40},
           ServerMessage::HouseChest{150, 490, {}, 12}},
          AppState::Game);
    EXPECT_EQ(f.shop.npc_id, "smith");
    EXPECT_EQ(f.shop.rev, 1u);
    EXPECT_TRUE(f.corpse_loot.open);
    EXPECT_EQ(f.corpse_loot.corpse_id, 7u);
    EXPECT_EQ(f.corpse_loot.coins, 40);
    // The reply itself opens the window: the HUD stores which corpse or chest is shown, by corpse
    // id here and by tile pair for the house chest below.
    EXPECT_EQ(f.hud.corpse, 7u);
    EXPECT_TRUE(f.house_chest.open);
    EXPECT_TRUE(f.house_chest.items);
    EXPECT_EQ(f.hud.house_chest, (std::pair<int32_t, int32_t>{150, 490}));

    // A closed corpse window keeps `open`; the next reply replaces the contents.
    f.hud.corpse.reset();
    f.run({ServerMessage::CorpseLoot{8, {}, 0}}, AppState::Game);
    EXPECT_TRUE(f.corpse_loot.open);
    // The second reply raises the revision even though it is empty, and its empty list replaces
    // the Bread from corpse 7.
    EXPECT_EQ(f.corpse_loot.rev, 2u);
    EXPECT_TRUE(f.corpse_loot.items.empty());
    // The reply sets the id again after the reset, so the window reopens for the new corpse.
    EXPECT_EQ(f.hud.corpse, 8u);
}

}  // namespace
}  // namespace client
