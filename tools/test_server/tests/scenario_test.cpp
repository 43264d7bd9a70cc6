/*
 * Plays the client's side against the scripted game world and checks the answers. Requests go
 * through respond(), which returns a list of messages, and scripted time moves on with tick(). A
 * World holds the accounts that several conversations share, while a Conversation carries one
 * client's login, goods and visit to the island. The order matters: an account comes first, then a
 * character, then its selection, and before that last step ticks bring nothing. world_snapshot()
 * reads the state of a visit without spending a tick, so tests use it to look between requests.
 */
#include "scenario.h"

#include <cmath>
#include <limits>
#include <numbers>

#include <gtest/gtest.h>

#include "items/house_rules.h"
#include "items/item_table.h"
#include "map/house_plots.h"
#include "map/island_map.h"

namespace test_server {
namespace {

using game::ClientMessage;
using game::ServerMessage;

// The result points into the message and is null when it holds another alternative. On an element
// of a temporary list it may be tested within the same expression but not kept.
template <class T>
const T* as(const ServerMessage& m) {
    return std::get_if<T>(&m.value);
}

TEST(Scenario, account_character_and_world_flow) {
    World world;
    Conversation talk;
    auto out = respond(world, talk, ClientMessage::Login{"ann", "pw"});
    // ASSERT leaves the test here, so an answer of the wrong size never gets as far as the index
    // below.
    ASSERT_EQ(out.size(), 1u);
    EXPECT_TRUE(as<ServerMessage::LoginFail>(out[0]));

    out = respond(world, talk, ClientMessage::CreateAccount{"Ann", "pw"});
    ASSERT_TRUE(as<ServerMessage::CreateAccountOk>(out.at(0)));
    // The password differs from the first request, so the name alone makes this a duplicate.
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
    // The key is the account and the character name in lower case, joined by a colon: "Ann" and
    // "Hero" give "ann:hero".
    EXPECT_TRUE(w.characters.contains("ann:hero"));
    EXPECT_FALSE(w.mobs.empty());
    EXPECT_FALSE(w.npcs.empty());
    EXPECT_FALSE(w.corpses.empty());
    EXPECT_FALSE(w.houses.empty());
    EXPECT_TRUE(w.chest.has_value());
    EXPECT_FALSE(w.chat_log.empty());

    EXPECT_EQ(w.characters.at("ann:hero").class_, "Rogue") << "the selected character's class";

    // Later ticks move the mobs and add combat and chat: the player attacks on the fifth, a mob on the
    // tenth with a heal and experience.
    const auto first = tick(talk);
    const auto* moved = as<ServerMessage::WorldState>(first.at(0));
    ASSERT_TRUE(moved);
    EXPECT_FALSE(moved->data.full);
    // Compares mob 1 with the arrival snapshot, which w still refers to; out must therefore not be
    // assigned again before this line.
    EXPECT_NE(moved->data.mobs.at(1).position, w.mobs.at(1).position);
    std::vector<game::TargetType> attackers;
    size_t combat = 0;
    // One tick is already spent on the movement check, so these nine are ticks 2 to 10: i = 3 is
    // the fifth and i = 8 the tenth.
    for (int i = 0; i < 9; ++i) {
        for (const auto& m : tick(talk)) {
            if (const auto* attack = as<ServerMessage::Attack>(m)) attackers.push_back(attack->attacker_type);
            // The pointers joined by || give a bool, so a message adds one at most.
            combat += as<ServerMessage::Attack>(m) || as<ServerMessage::Heal>(m) || as<ServerMessage::Xp>(m);
        }
    }
    // One attack on the fifth tick, then an attack, a heal and experience on the tenth.
    EXPECT_EQ(combat, 4u);
    EXPECT_EQ(attackers, (std::vector<game::TargetType>{game::TargetType::Player, game::TargetType::Mob}));
}

TEST(Scenario, closed_account_creation_and_full_slots) {
    World world;
    world.account_creation_open = false;
    Conversation talk;
    EXPECT_TRUE(as<ServerMessage::CreateAccountFail>(
        respond(world, talk, ClientMessage::CreateAccount{"a", "b"}).at(0)));

    // The flag counts at the time of the request, so the same world and conversation can go on
    // once it is open.
    world.account_creation_open = true;
    respond(world, talk, ClientMessage::CreateAccount{"a", "b"});
    // The three names fill the slots and are written out here, not derived from MAX_CHARACTERS; a
    // change of that limit needs a change of this list.
    for (const char* name : {"A", "B", "C"})
        respond(world, talk, ClientMessage::CreateCharacter{name, "Warrior"});
    EXPECT_TRUE(as<ServerMessage::CreateCharacterFail>(
        respond(world, talk, ClientMessage::CreateCharacter{"D", "Warrior"}).at(0)));
    // "D" was refused just before, so there is no such character to select.
    EXPECT_TRUE(as<ServerMessage::SelectCharacterFail>(
        respond(world, talk, ClientMessage::SelectCharacter{"D"}).at(0)));
}

TEST(Scenario, delete_and_password_change) {
    World world;
    Conversation talk;
    // No Login follows, because creating an account also ties the conversation to it; the
    // character created next lands in "ann".
    respond(world, talk, ClientMessage::CreateAccount{"ann", "old pw"});
    respond(world, talk, ClientMessage::CreateCharacter{"Hero", "Warrior"});

    EXPECT_EQ(respond(world, talk, ClientMessage::DeleteCharacter{"Nobody"}),
              std::vector<ServerMessage>{ServerMessage::DeleteCharacterFail{"No such character"}});
    // A deletion is answered twice, with the confirmation and then the new character list, which
    // is empty because Hero was the only one.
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
    // The cases share one world and run in order. The successful change must stay last, since
    // after it "old pw" no longer fits.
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
    // The stored password shows that the change was really made and not merely confirmed.
    EXPECT_EQ(world.accounts.at("ann").password, "new pw");
}

TEST(Scenario, administrators_list_grant_revoke_and_create_accounts) {
    World world;
    // Puts the first administrator straight into the account map, since granting the right by
    // request takes an administrator already. The last field is that right.
    world.accounts["root"] = Account{"pw", {}, true};
    Conversation player;
    respond(world, player, ClientMessage::CreateAccount{"ann", "pw"});
    // The three requests get the same refusal whatever they name, even when ann asks to promote
    // herself.
    const std::vector<ServerMessage> refused{ServerMessage::AdminActionFail{"Not an administrator"}};
    EXPECT_EQ(respond(world, player, ClientMessage::AdminListAccounts{}), refused);
    EXPECT_EQ(respond(world, player, ClientMessage::AdminSetAdmin{"ann", true}), refused);
    EXPECT_EQ(respond(world, player, ClientMessage::AdminCreateAccount{"x", "y"}), refused);

    Conversation admin;
    const std::vector<ServerMessage> admin_login{ServerMessage::LoginOk{{}, true, MAX_CHARACTERS}};
    EXPECT_EQ(respond(world, admin, ClientMessage::Login{"root", "pw"}), admin_login);
    // A successful request is answered with the whole account list. The comparison is sensitive to
    // order, so the expected lists are sorted by name: ann, bo, root.
    const auto listed = [](std::vector<game::AdminAccountInfo> accounts) {
        return std::vector<ServerMessage>{ServerMessage::AdminAccounts{std::move(accounts)}};
    };
    EXPECT_EQ(respond(world, admin, ClientMessage::AdminListAccounts{}),
              listed({{"ann", false, 0}, {"root", true, 0}}));
    EXPECT_EQ(respond(world, admin, ClientMessage::AdminSetAdmin{"ann", true}),
              listed({{"ann", true, 0}, {"root", true, 0}}));
    EXPECT_EQ(respond(world, admin, ClientMessage::AdminCreateAccount{"bo", "secret"}),
              listed({{"ann", true, 0}, {"bo", false, 0}, {"root", true, 0}}));
    // The name is taken, so the new password "z" does not matter and an error comes instead of the
    // list.
    EXPECT_EQ(respond(world, admin, ClientMessage::AdminCreateAccount{"bo", "z"}),
              std::vector<ServerMessage>{ServerMessage::AdminActionFail{"Account already exists"}});
    EXPECT_EQ(respond(world, admin, ClientMessage::AdminSetAdmin{"nobody", true}),
              std::vector<ServerMessage>{ServerMessage::AdminActionFail{"No such account"}});

    // Revoking one's own rights also tells the client it is no longer an administrator.
    const std::vector<ServerMessage> own = respond(world, admin, ClientMessage::AdminSetAdmin{"root", false});
    // Two messages come back here, where granting a right to somebody else brought just the list.
    ASSERT_EQ(own.size(), 2u);
    EXPECT_EQ(own[0], ServerMessage(ServerMessage::AdminStatus{false}));
}

// The message as a T; an empty T, with a failure, when it is another message.
template <class T>
T the(const ServerMessage& m) {
    if (const T* t = as<T>(m)) return *t;
    // ADD_FAILURE records the failure and lets the function go on, while an ASSERT cannot be used
    // in a function that returns a value. The caller continues with an empty T, which must
    // therefore be default constructible.
    ADD_FAILURE() << "another message";
    return {};
}

// The nearest tile to the town with the prop, as the "tx,ty" id of a resource node.
std::string node_with(game::PropKind kind) {
    // Grows a square around tile (160, 500) up to r = 59, so x runs from 101 to 219 and y from 441
    // to 559. Smaller squares had no match, so a hit lies on the new border. Nearest thus means
    // the larger of the two axis distances, and ties go to the lowest y, then the lowest x.
    for (int32_t r = 0; r < 60; ++r) {
        for (int32_t y = 500 - r; y <= 500 + r; ++y) {
            for (int32_t x = 160 - r; x <= 160 + r; ++x) {
                if (game::prop_at(x, y) == kind) return std::to_string(x) + "," + std::to_string(y);
            }
        }
    }
    // An empty id means that no such prop stands in the searched square; callers have to check for
    // it.
    return {};
}

// A character in the world, with everything its arrival sent.
struct Playing {
    World world;
    Conversation talk;
    Playing() {
        // The three requests build on each other and must keep this order. Their answers are
        // dropped, so a step that fails here shows up only in the later expectations of a test.
        respond(world, talk, ClientMessage::CreateAccount{"Ann", "pw"});
        respond(world, talk, ClientMessage::CreateCharacter{"Hero", "Warrior"});
        respond(world, talk, ClientMessage::SelectCharacter{"Hero"});
    }
    std::vector<ServerMessage> say(const ClientMessage& m) { return respond(world, talk, m); }
};

TEST(Scenario, the_arriving_character_is_fed_by_the_fire_with_a_real_weapon) {
    // Sends the arrival requests itself instead of using Playing, because it needs the answers to
    // the last one.
    World world;
    Conversation talk;
    respond(world, talk, ClientMessage::CreateAccount{"Ann", "pw"});
    respond(world, talk, ClientMessage::CreateCharacter{"Hero", "Warrior"});
    const auto out = respond(world, talk, ClientMessage::SelectCharacter{"Hero"});
    // Index 1 is the player's data and index 2 the world state, after the confirmation at index 0.
    const auto data = the<ServerMessage::PlayerData>(out.at(1));
    // item_by_name gives null for a name the item table does not have, so the equipped weapon must
    // be a listed item.
    EXPECT_NE(game::item_by_name(data.equipment.at("MainHand")), nullptr) << "the action bar shows its icon";
    const game::CharacterSnapshot me =
        the<ServerMessage::WorldState>(out.at(2)).data.characters.at("ann:hero");
    ASSERT_TRUE(me.food_buff_end);
    // The buff is sent as the moment it ends, counted from the arrival, and not as the time that
    // remains.
    EXPECT_EQ(*me.food_buff_end, static_cast<double>(talk.entered_at + FOOD_BUFF_SECONDS));
    EXPECT_TRUE(me.near_campfire);
}

TEST(Scenario, administrators_in_the_world_add_coins_and_nobody_else_does) {
    World world;
    world.accounts["root"] = Account{"pw", {}, true};
    Conversation admin;
    respond(world, admin, ClientMessage::Login{"root", "pw"});
    EXPECT_TRUE(respond(world, admin, ClientMessage::CheatAddCoins{100}).empty()) << "not in the world yet";
    respond(world, admin, ClientMessage::CreateCharacter{"Boss", "Warrior"});
    respond(world, admin, ClientMessage::SelectCharacter{"Boss"});
    // Read from the conversation, so the test does not depend on how many coins a new visit starts
    // with.
    const int64_t start = admin.goods.coins;
    const auto added = respond(world, admin, ClientMessage::CheatAddCoins{10000});
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(the<ServerMessage::PlayerData>(added[0]).coins, start + 10000);
    // Zero and negative amounts are ignored without an answer. The lowest int64_t is among them
    // because its negation does not fit the type.
    for (const int64_t bad : {int64_t{0}, int64_t{-5}, std::numeric_limits<int64_t>::min()})
        EXPECT_TRUE(respond(world, admin, ClientMessage::CheatAddCoins{bad}).empty()) << bad;
    // The purse already holds the 10000 from before, so a plain sum with the largest int64_t would
    // overflow; the expected result is that largest value itself.
    const auto full =
        respond(world, admin, ClientMessage::CheatAddCoins{std::numeric_limits<int64_t>::max()});
    EXPECT_EQ(the<ServerMessage::PlayerData>(full.at(0)).coins, std::numeric_limits<int64_t>::max())
        << "the purse stops at its limit";

    // The second conversation shares the world but lacks the right. It is refused by silence, not
    // by a failure message as with the account requests.
    Conversation player;
    respond(world, player, ClientMessage::CreateAccount{"ann", "pw"});
    respond(world, player, ClientMessage::CreateCharacter{"Hero", "Warrior"});
    respond(world, player, ClientMessage::SelectCharacter{"Hero"});
    EXPECT_TRUE(respond(world, player, ClientMessage::CheatAddCoins{10000}).empty());
}

TEST(Scenario, a_targeted_tree_or_boulder_is_gathered_until_a_later_tick) {
    for (const auto& [kind, goods] :
         {std::pair{game::PropKind::Tree, "Log_01"}, {game::PropKind::Boulder, "Stone_01"}}) {
        // A fresh visit for each kind, so that the tree's gathering and ticks cannot reach into
        // the boulder's.
        Playing p;
        const std::string node = node_with(kind);
        ASSERT_FALSE(node.empty());
        // Targeting the node is enough to start gathering; no further request follows.
        const auto started = p.say(ClientMessage::SetTarget{game::TargetType::Node, node, false});
        ASSERT_EQ(started.size(), 1u);
        const auto* start = as<ServerMessage::GatherStart>(started[0]);
        ASSERT_TRUE(start);
        // Joins the two numbers in the same "tx,ty" form as the id, so the answer must name the
        // very tile that was asked for.
        EXPECT_EQ(std::to_string(start->tx) + "," + std::to_string(start->ty), node);
        EXPECT_EQ(start->duration_secs, GATHER_SECONDS);
        // Covers ticks 1 to GATHER_TICKS - 1, which must not end the gathering; the single tick
        // after the loop is number GATHER_TICKS and must. Other messages may arrive in between.
        for (uint64_t t = 1; t < GATHER_TICKS; ++t) {
            for (const auto& m : tick(p.talk)) ASSERT_FALSE(as<ServerMessage::GatherEnd>(m)) << "tick " << t;
        }
        const auto last = tick(p.talk);
        const auto end = std::find_if(last.begin(), last.end(),
                                      [](const auto& m) { return as<ServerMessage::GatherEnd>(m); });
        // Has to come before *end, since the end iterator must not be dereferenced.
        ASSERT_NE(end, last.end());
        EXPECT_EQ(the<ServerMessage::GatherEnd>(*end), (ServerMessage::GatherEnd{goods, 1}));
    }
    Playing p;
    // A node id with a letter behind it, one without numbers and one with negative tiles: none
    // starts a gathering, and none gets an answer.
    for (const char* bare : {"160,500x", "no node", "-5,-5"})
        EXPECT_TRUE(p.say(ClientMessage::SetTarget{game::TargetType::Node, bare, false}).empty()) << bare;
}

TEST(Scenario, attacks_hurt_the_targeted_mob_only) {
    Playing p;
    EXPECT_TRUE(p.say(ClientMessage::AttackTarget{}).empty()) << "no target";
    EXPECT_TRUE(p.say(ClientMessage::SetTarget{game::TargetType::Mob, "2", false}).empty());
    const auto hit = p.say(ClientMessage::AttackTarget{});
    ASSERT_EQ(hit.size(), 1u);
    const auto* attack = as<ServerMessage::Attack>(hit[0]);
    ASSERT_TRUE(attack);
    EXPECT_EQ(attack->target_id, "2");
    EXPECT_EQ(attack->damage, ATTACK_DAMAGE);
    // With true as its last field SetTarget also strikes, hence one message here where the same
    // request with false brought none.
    EXPECT_EQ(p.say(ClientMessage::SetTarget{game::TargetType::Mob, "2", true}).size(), 1u)
        << "attack at once";
    // Read without a tick, so no scripted movement or combat comes between the strikes and the
    // check.
    const game::WorldSnapshot after = world_snapshot(p.talk, false);
    // Two strikes landed, one from AttackTarget and one from SetTarget.
    EXPECT_EQ(after.mobs.at(2).health, MOB_HEALTH - 2 * ATTACK_DAMAGE);
    EXPECT_EQ(after.mobs.at(1).health, MOB_HEALTH);
    // The unknown mob gets no answer, and the next attack is silent as well: it does not fall back
    // on mob 2, the earlier target.
    EXPECT_TRUE(p.say(ClientMessage::SetTarget{game::TargetType::Mob, "99", false}).empty());
    EXPECT_TRUE(p.say(ClientMessage::AttackTarget{}).empty()) << "no such mob";
}

TEST(Scenario, a_killed_mob_is_gone_and_the_loot_lies_where_it_fell) {
    Playing p;
    // A copy from before the first strike; its position is where the loot must lie later.
    const game::MobSnapshot orc = world_snapshot(p.talk, false).mobs.at(3);
    p.say(ClientMessage::SetTarget{game::TargetType::Mob, "3", false});
    // Strikes as often as needed, rounding up: 100 health at 30 damage, for example, would take
    // four strikes, at 100, 70, 40 and 10. The last one must still be answered.
    for (int32_t health = MOB_HEALTH; health > 0; health -= ATTACK_DAMAGE)
        ASSERT_EQ(p.say(ClientMessage::AttackTarget{}).size(), 1u);
    EXPECT_TRUE(p.say(ClientMessage::AttackTarget{}).empty()) << "nothing left to strike";

    // Ticks go on without the orc, and none of them names it any more.
    for (int t = 0; t < 12; ++t) {
        for (const auto& m : tick(p.talk)) {
            if (const auto* w = as<ServerMessage::WorldState>(m)) {
                EXPECT_FALSE(w->data.mobs.contains(3));
                EXPECT_FALSE(w->data.corpses.contains(CORPSE_ID)) << "the loot moved to a corpse of its own";
                const game::CorpseSnapshot& loot = w->data.corpses.at(SLAIN_CORPSE_ID);
                EXPECT_EQ(loot.position, orc.position);
                EXPECT_EQ(loot.kind, game::MobKind::Orc);
                EXPECT_EQ(loot.name, "Orc");
                EXPECT_FALSE(loot.items.empty());
            }
            // The player's scripted attack on the fifth tick falls within these twelve and must no
            // longer name the dead mob.
            if (const auto* a = as<ServerMessage::Attack>(m)) {
                EXPECT_NE(a->target_id, "3");
            }
        }
    }
    EXPECT_EQ(the<ServerMessage::CorpseLootFail>(p.say(ClientMessage::LootCorpse{CORPSE_ID}).at(0)).reason,
              "Nothing to loot")
        << "the old corpse is gone";
    EXPECT_EQ(the<ServerMessage::CorpseLoot>(p.say(ClientMessage::LootCorpse{SLAIN_CORPSE_ID}).at(0)).coins,
              40);

    // Selecting the character again starts the visit over, so the killed mob and the replaced
    // corpse are back in the next snapshot.
    p.say(ClientMessage::SelectCharacter{"Hero"});
    const game::WorldSnapshot again = world_snapshot(p.talk, false);
    EXPECT_TRUE(again.mobs.contains(3)) << "a new visit, a new orc";
    EXPECT_EQ(again.corpses.at(CORPSE_ID).name, "Goblin");
}

TEST(Scenario, a_deed_becomes_a_house_only_where_the_placement_rule_allows) {
    Playing p;
    // The first spot west of the town where a small house may stand.
    std::vector<game::Footprint> standing;
    // The rule needs the footprints of the houses that already stand, or the search could pick a
    // spot on top of one.
    for (const game::HouseSnapshot& h : world_snapshot(p.talk, false).houses)
        standing.push_back(game::house_footprint_of(h.kind, h.facing, h.tx, h.ty));
    std::optional<game::Footprint> spot;
    // Tries tiles x 150 to 169 and y 490 to 509, one column after the other. Both loops test spot,
    // since otherwise only the inner one would stop at the first hit.
    for (int32_t tx = 150; tx < 170 && !spot; ++tx)
        for (int32_t ty = 490; ty < 510 && !spot; ++ty)
            if (const auto fp =
                    game::house_footprint_of(game::HouseKind::House, game::HouseFacing::East, tx, ty);
                game::house_spot_valid(fp, standing))
                spot = fp;
    ASSERT_TRUE(spot);
    const uint64_t rev = world_snapshot(p.talk, false).houses_rev;
    const auto place = [&](game::HouseKind kind, int32_t tx, int32_t ty) {
        return p.say(ClientMessage::PlaceHouse{tx, ty, kind, game::HouseFacing::East});
    };
    // The order of the && terms matters: the size guards out[0], and the null test guards the
    // access to reason.
    const auto refused = [](const std::vector<ServerMessage>& out, const std::string& reason) {
        return out.size() == 1 && as<ServerMessage::PlaceHouseFail>(out[0]) &&
               as<ServerMessage::PlaceHouseFail>(out[0])->reason == reason;
    };
    // Adds up the stacks of all slots and skips empty ones, which test false. It reads the live
    // bag, so each call gives the current number.
    const auto deeds = [&] {
        int32_t n = 0;
        for (const auto& s : p.talk.goods.inventory.slots) n += s && s->name == "House_Deed" ? s->count : 0;
        return n;
    };
    ASSERT_EQ(deeds(), 1);

    EXPECT_TRUE(refused(place(game::HouseKind::House, 0, 0), "You cannot build there")) << "in the sea";
    // The spot is one that suits a small house, but the single deed in the bag does not cover a
    // tavern.
    EXPECT_TRUE(refused(place(game::HouseKind::Tavern, spot->x, spot->y), "You have no deed for that house"));
    EXPECT_EQ(deeds(), 1);

    const auto built = place(game::HouseKind::House, spot->x, spot->y);
    ASSERT_EQ(built.size(), 1u);
    EXPECT_TRUE(as<ServerMessage::PlayerData>(built[0])) << "the bag without the deed";
    EXPECT_EQ(deeds(), 0);
    const game::WorldSnapshot after = world_snapshot(p.talk, false);
    // A new house goes to the end of the list and carries the names as they were typed, not in the
    // lower case of the character keys.
    EXPECT_EQ(after.houses.back(), (game::HouseSnapshot{spot->x, spot->y, game::HouseKind::House,
                                                        game::HouseFacing::East, "Ann", "Hero"}));
    EXPECT_NE(after.houses_rev, rev) << "the client rebuilds its houses on a new revision";
    // The house just built now stands on this spot, yet the answer names the missing deed: the
    // deed is checked before the place.
    EXPECT_TRUE(refused(place(game::HouseKind::House, spot->x, spot->y), "You have no deed for that house"));

    EXPECT_TRUE(p.say(ClientMessage::DemolishHouse{spot->x, spot->y}).empty()) << "an own house";
    EXPECT_EQ(world_snapshot(p.talk, false).houses.size(), after.houses.size() - 1);
    // Demolishing changes the revision too, compared here with the one after building.
    EXPECT_NE(world_snapshot(p.talk, false).houses_rev, after.houses_rev);
}

TEST(Scenario, vendor_corpse_and_house_chest_requests_are_answered) {
    Playing p;
    // The answer names the vendor it belongs to, while an unknown one brings nothing at all, not
    // even a failure message.
    const auto stock = p.say(ClientMessage::OpenVendor{"smith"});
    ASSERT_EQ(stock.size(), 1u);
    EXPECT_EQ(the<ServerMessage::VendorStock>(stock[0]).npc_id, "smith");
    EXPECT_TRUE(p.say(ClientMessage::OpenVendor{"nobody"}).empty());

    const auto loot = p.say(ClientMessage::LootCorpse{7});
    ASSERT_EQ(loot.size(), 2u) << "the loot, and the purse with its coins";
    EXPECT_EQ(the<ServerMessage::CorpseLoot>(loot[0]).coins, 40);
    // A visit starts with 12345 coins, so the purse shows 12385 after the loot.
    EXPECT_EQ(the<ServerMessage::PlayerData>(loot[1]).coins, 12345 + 40);
    EXPECT_TRUE(as<ServerMessage::CorpseLootFail>(p.say(ClientMessage::LootCorpse{8}).at(0)));

    // Two houses stand at arrival: the player's own at (150, 490) and somebody else's at (170,
    // 490). The chest opens in the first and is refused in the second.
    const auto chest = p.say(ClientMessage::OpenHouseChest{150, 490});
    ASSERT_EQ(chest.size(), 1u);
    EXPECT_EQ(the<ServerMessage::HouseChest>(chest[0]).tx, 150);
    EXPECT_TRUE(as<ServerMessage::HouseChestFail>(p.say(ClientMessage::OpenHouseChest{170, 490}).at(0)))
        << "somebody else's chapel";
}

TEST(Scenario, an_own_house_is_demolished_and_others_are_refused) {
    Playing p;
    const uint64_t rev = world_snapshot(p.talk, false).houses_rev;
    // Two separate reasons: a house that belongs to another, and a tile without a house.
    for (const auto& [tx, ty, reason] :
         {std::tuple{170, 490, "Not your house"}, std::tuple{1, 1, "There is no house there"}}) {
        const auto refused = p.say(ClientMessage::DemolishHouse{tx, ty});
        ASSERT_EQ(refused.size(), 1u);
        EXPECT_EQ(the<ServerMessage::DemolishHouseFail>(refused[0]).reason, reason);
    }
    // Success has no message of its own; the changed house list and its revision carry the news.
    EXPECT_TRUE(p.say(ClientMessage::DemolishHouse{150, 490}).empty()) << "the snapshot tells";
    const game::WorldSnapshot after = world_snapshot(p.talk, false);
    ASSERT_EQ(after.houses.size(), 1u);
    EXPECT_EQ(after.houses[0].tx, 170);
    EXPECT_NE(after.houses_rev, rev) << "the client takes the new house list";
    // The same request again now finds no house, so the first one removed it for good.
    EXPECT_EQ(
        the<ServerMessage::DemolishHouseFail>(p.say(ClientMessage::DemolishHouse{150, 490}).at(0)).reason,
        "There is no house there");
}

TEST(Scenario, chat_is_echoed_and_the_guide_whispers_once) {
    Playing p;
    const auto echo = p.say(ClientMessage::Chat{"  hello there "});
    ASSERT_EQ(echo.size(), 1u);
    const auto line = the<ServerMessage::Chat>(echo[0]);
    // The blanks around the text must survive, since the line is echoed as it was typed.
    EXPECT_EQ(line.text, "  hello there ");
    EXPECT_FALSE(line.private_);
    std::vector<ServerMessage::Chat> whispers;
    // Thirty ticks leave room for a whisper that repeats; exactly one may come. The private flag
    // tells it from the public chat that ticks also bring.
    for (int t = 0; t < 30; ++t) {
        for (const auto& m : tick(p.talk))
            if (const auto* chat = as<ServerMessage::Chat>(m); chat && chat->private_)
                whispers.push_back(*chat);
    }
    ASSERT_EQ(whispers.size(), 1u);
    EXPECT_EQ(whispers[0].sender, "Guide");
}

// Expects the world state as the first message of a tick. An empty list throws at at(0), and
// another message gives an empty snapshot, in which a later lookup of a character throws.
game::WorldSnapshot snapshot_of(const std::vector<ServerMessage>& messages) {
    const auto* state = as<ServerMessage::WorldState>(messages.at(0));
    return state ? state->data : game::WorldSnapshot{};
}

TEST(Scenario, move_walks_the_character_until_it_stops_and_never_into_the_sea) {
    Playing p;
    Conversation& talk = p.talk;
    // Returns a copy, because the snapshots passed in below are temporaries that are gone after
    // the statement.
    const auto me = [](const game::WorldSnapshot& w) { return w.characters.at("ann:hero"); };

    struct Case {
        const char* what;
        game::Vec2 direction;
        game::Vec2 step;  // per tick
        float facing;     // after the step
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The cases run in order on one character. Facing is atan2(x, y) of the step: east (1, 0)
    // gives pi/2, north (0, -1) gives pi. The last three cases stand still, so they keep the pi
    // left by "north". A direction of length 3 stops the character instead of being shortened.
    const Case cases[] = {
        {"east", {1.0f, 0.0f}, {WALK_STEP, 0.0f}, std::numbers::pi_v<float> * 0.5f},
        {"north", {0.0f, -1.0f}, {0.0f, -WALK_STEP}, std::numbers::pi_v<float>},
        {"stop", {0.0f, 0.0f}, {0.0f, 0.0f}, std::numbers::pi_v<float>},
        {"not a number stops", {nan, 1.0f}, {0.0f, 0.0f}, std::numbers::pi_v<float>},
        {"too long stops", {3.0f, 0.0f}, {0.0f, 0.0f}, std::numbers::pi_v<float>},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(p.say(ClientMessage::Move{c.direction}).empty()) << c.what;
        // One Move is followed by two ticks: the first snapshot already contains a step, so the
        // difference between the two is exactly one step of the new direction.
        const game::CharacterSnapshot before = me(snapshot_of(tick(talk)));
        const game::CharacterSnapshot after = me(snapshot_of(tick(talk)));
        EXPECT_FLOAT_EQ(after.position.x - before.position.x, c.step.x) << c.what;
        EXPECT_FLOAT_EQ(after.position.y - before.position.y, c.step.y) << c.what;
        EXPECT_FLOAT_EQ(after.facing, c.facing) << c.what;
    }

    // South from town lies the beach, then the sea: the character stops at the water's edge.
    p.say(ClientMessage::Move{{0.0f, 1.0f}});
    game::Vec2 last{};
    // Keeps the last position alone; the character may have stood at the edge for many of the 40
    // ticks.
    for (int i = 0; i < 40; ++i) last = me(snapshot_of(tick(talk))).position;
    // The cast drops the fraction, so a y of 503.9 is looked up as tile 503.
    EXPECT_NE(game::tile_kind(static_cast<int32_t>(last.x), static_cast<int32_t>(last.y)),
              game::TileKind::Water);
    // Without this, a character that never left the town would pass the water check as well.
    EXPECT_GT(last.y, TOWN.y + 3.0f) << "it did walk south";

    // Entering again starts in town, standing.
    p.say(ClientMessage::SelectCharacter{"Hero"});
    // The walk south was never stopped by a Move. A step carried over would show in this tick, so
    // the position must equal TOWN exactly.
    const game::CharacterSnapshot again = me(snapshot_of(tick(talk)));
    EXPECT_EQ(again.position, TOWN);
}

TEST(Scenario, town_life_a_seated_player_patrolling_mobs_and_a_ghoul_that_dies_and_rises) {
    Playing p;
    Conversation& talk = p.talk;
    std::vector<game::WorldSnapshot> seen;
    // Two whole cycles are recorded, enough for the ghoul to die twice.
    for (uint64_t t = 1; t <= 2 * GHOUL_CYCLE; ++t) seen.push_back(snapshot_of(tick(talk)));
    // Ticks count from 1 and the vector from 0, so at(1) is seen[0]. The references stay valid
    // because seen does not grow after the loop.
    const auto at = [&](uint64_t t) -> const game::WorldSnapshot& { return seen.at(t - 1); };

    const game::CharacterSnapshot& bree = at(1).characters.at("bob:bree");
    EXPECT_TRUE(bree.seated);
    EXPECT_EQ(bree.class_, "Rogue");
    EXPECT_EQ(at(1).npcs.size(), 2u);

    // The patrols move every tick and face the way they go.
    for (const uint32_t id : {1u, 2u}) {
        const game::MobSnapshot& a = at(10).mobs.at(id);
        const game::MobSnapshot& b = at(11).mobs.at(id);
        // Without movement atan2(0, 0) would give a direction that means nothing, so the test
        // stops here first.
        ASSERT_NE(a.position, b.position) << id;
        // The x difference comes first, so zero faces along +y, as with the player's facing. The
        // tolerance allows for float rounding.
        EXPECT_NEAR(b.facing, std::atan2(b.position.x - a.position.x, b.position.y - a.position.y), 1e-5f)
            << id;
    }
    EXPECT_EQ(at(10).mobs.at(3).position, at(11).mobs.at(3).position) << "the orc stands";

    // The ghoul dies into a corpse where it stood, in the same snapshot, and rises with the next cycle.
    EXPECT_TRUE(at(GHOUL_DIES_AT - 1).mobs.contains(GHOUL_ID));
    EXPECT_FALSE(at(GHOUL_DIES_AT).mobs.contains(GHOUL_ID));
    ASSERT_TRUE(at(GHOUL_DIES_AT).corpses.contains(FIRST_GHOUL_CORPSE));
    // The last living position comes from the tick before, since the snapshot with the corpse no
    // longer has the ghoul.
    EXPECT_EQ(at(GHOUL_DIES_AT).corpses.at(FIRST_GHOUL_CORPSE).position,
              at(GHOUL_DIES_AT - 1).mobs.at(GHOUL_ID).position);
    EXPECT_TRUE(at(GHOUL_CYCLE).mobs.contains(GHOUL_ID));
    EXPECT_FALSE(at(GHOUL_CYCLE).corpses.contains(FIRST_GHOUL_CORPSE));
    // The second death falls one cycle later and takes the next corpse id, so the first id is not
    // used again.
    EXPECT_TRUE(at(GHOUL_CYCLE + GHOUL_DIES_AT).corpses.contains(FIRST_GHOUL_CORPSE + 1)) << "a new corpse";

    // Everyone stands on land and off the props.
    for (const game::WorldSnapshot& w : seen) {
        // Gathers the positions of characters, mobs, npcs and corpses for each recorded tick, so
        // the patrols are checked along their whole way and not just where they start.
        std::vector<game::Vec2> spots;
        for (const auto& [key, c] : w.characters) spots.push_back(c.position);
        for (const auto& [id, m] : w.mobs) spots.push_back(m.position);
        for (const auto& [id, n] : w.npcs) spots.push_back(n.position);
        for (const auto& [id, c] : w.corpses) spots.push_back(c.position);
        for (const game::Vec2 spot : spots) {
            const auto tx = static_cast<int32_t>(spot.x);
            const auto ty = static_cast<int32_t>(spot.y);
            EXPECT_NE(game::tile_kind(tx, ty), game::TileKind::Water) << spot.x << "," << spot.y;
            EXPECT_FALSE(game::prop_at(tx, ty)) << spot.x << "," << spot.y;
        }
    }
}

}  // namespace
}  // namespace test_server
