/*
 * Plays the scripted game for one connection: respond() answers a client message and tick()
 * advances the character's time by one step. Accounts live in the World passed to respond(), while
 * a character's position, goods, kills and houses live in the Conversation. The surroundings are
 * not stored: world_snapshot() computes them from the tick count and the recorded changes, and
 * handlers look up mobs and houses in such a snapshot too. A login or a new account sets
 * talk.account, selecting a character fills in the rest, and an empty talk.character means that
 * nobody is in the world.
 */
#include "scenario.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <ctime>
#include <limits>
#include <numbers>
#include <sstream>
#include <utility>
#include <variant>

#include "items/house_rules.h"
#include "map/house_plots.h"
#include "map/island_map.h"
#include "proto/overloaded.h"

namespace test_server {
namespace {

using game::ClientMessage;
using game::ServerMessage;

constexpr uint64_t HOUSES_REV = 3;
constexpr uint64_t CHEST_REV = 5;
constexpr float PI = std::numbers::pi_v<float>;

// std::tolower() is undefined for negative values other than EOF, so each char goes through
// unsigned char first. Bytes outside ASCII stay as they are in the default C locale.
std::string lower_ascii(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

int64_t unix_now() {
    return static_cast<int64_t>(std::time(nullptr));
}

// A tree or boulder at the "tx,ty" node starts a gathering; anything else does not.
void start_gathering(Conversation& talk, const std::string& node, std::vector<ServerMessage>& out) {
    int32_t tx = 0, ty = 0;
    char comma = 0;
    std::istringstream in(node);
    // "12,34" gives tx 12 and ty 34. Extraction skips blanks and stops after the second number, so
    // "12, 34 x" passes too, while "12;34" fails on the separator.
    if (!(in >> tx >> comma >> ty) || comma != ',') return;
    const std::optional<game::PropKind> prop = game::prop_at(tx, ty);
    if (!prop) return;
    // The end is an absolute tick that tick() compares with talk.ticks. A new node replaces a
    // gathering that is still running, whose GatherEnd is then not sent.
    talk.gathering =
        Gathering{tx, ty, talk.ticks + GATHER_TICKS, prop == game::PropKind::Tree ? "Log_01" : "Stone_01"};
    out.push_back(ServerMessage::GatherStart{tx, ty, GATHER_SECONDS});
}

// The character strikes its target when it is one of the mobs.
void attack_target(Conversation& talk, std::vector<ServerMessage>& out) {
    if (talk.target_type != game::TargetType::Mob) return;
    // The snapshot places the mobs for the current tick and leaves out the dead ones, so a swing
    // at a killed mob finds nothing and sends nothing.
    const game::WorldSnapshot w = world_snapshot(talk, false);
    uint32_t id = 0;
    std::istringstream in(talk.target_id);
    if (!(in >> id)) return;
    const auto mob = w.mobs.find(id);
    if (mob == w.mobs.end()) return;
    // Clamped because world_snapshot() removes mobs whose health is exactly 0. With 3 left and a
    // blow of 5, an unclamped -2 would keep the mob standing.
    const int32_t health = std::max(mob->second.health - ATTACK_DAMAGE, 0);
    talk.mob_health[id] = health;
    if (health == 0) {
        // Keeps the mob as it stood when it fell, because later snapshots no longer contain it.
        // Together with the new corpse id this moves the loot corpse to this place; its items and
        // coins are not refilled here.
        talk.slain = mob->second;
        talk.goods.corpse_id = SLAIN_CORPSE_ID;
    }
    const std::string me = character_key(talk.account, talk.character);
    out.push_back(ServerMessage::Attack{game::TargetType::Player, me, game::TargetType::Mob, talk.target_id,
                                        ATTACK_DAMAGE, "sword_04", talk.position, mob->second.position});
}

// A house goes up where the map's placement rule allows it beside the standing houses, for a deed of its
// kind from the bag.
void place_house(Conversation& talk, const ClientMessage::PlaceHouse& m, std::vector<ServerMessage>& out) {
    auto& slots = talk.goods.inventory.slots;
    const auto deed = std::find_if(slots.begin(), slots.end(), [&](const std::optional<game::ItemStack>& s) {
        return s && s->count > 0 && game::house_kind_from_deed(s->name) == m.kind;
    });
    if (deed == slots.end()) {
        out.push_back(ServerMessage::PlaceHouseFail{"You have no deed for that house"});
        return;
    }
    // Taken from the snapshot so that scripted, built and demolished houses all count. A plot
    // freed by a demolition no longer blocks a new house.
    const game::WorldSnapshot w = world_snapshot(talk, false);
    std::vector<game::Footprint> standing;
    for (const game::HouseSnapshot& h : w.houses)
        standing.push_back(game::house_footprint_of(h.kind, h.facing, h.tx, h.ty));
    if (!game::house_spot_valid(game::house_footprint_of(m.kind, m.facing, m.tx, m.ty), standing)) {
        out.push_back(ServerMessage::PlaceHouseFail{"You cannot build there"});
        return;
    }
    // Runs after both checks, so a refusal costs no deed. A stack of 2 drops to 1 and stays; a
    // stack of 1 reaches 0 and its slot becomes empty.
    if (--(*deed)->count == 0) deed->reset();
    talk.built_houses.push_back({m.tx, m.ty, m.kind, m.facing, talk.account, talk.character});
    // Raises houses_rev in the next snapshot, which marks the list of houses as changed.
    ++talk.house_changes;
    out.push_back(player_data(talk.goods));
}

float facing_towards(game::Vec2 from, game::Vec2 to) {
    // x comes first, so the angle counts from the +y axis towards +x: 0 looks along +y and PI / 2
    // along +x. walk() uses the same order.
    return std::atan2(to.x - from.x, to.y - from.y);
}

// Walking from `a` to `b` and back, `ticks` per way: where at tick t, and facing the way it goes.
std::pair<game::Vec2, float> patrol(game::Vec2 a, game::Vec2 b, uint64_t ticks, uint64_t t) {
    // ticks must not be 0. With 60 ticks per way, t = 75 is on the way back: along is (120 - 75) /
    // 60 = 0.75, so a patrol from x 165.5 to 171.5 is at x 170. At t = 120 the round starts again
    // at `a`.
    const uint64_t phase = t % (2 * ticks);
    const bool back = phase >= ticks;
    const float along = static_cast<float>(back ? 2 * ticks - phase : phase) / static_cast<float>(ticks);
    const game::Vec2 at{a.x + (b.x - a.x) * along, a.y + (b.y - a.y) * along};
    return {at, back ? facing_towards(b, a) : facing_towards(a, b)};
}

game::MobSnapshot mob(const Conversation& talk, uint32_t id, std::string name, game::MobKind kind,
                      game::Vec2 at, float facing) {
    game::MobSnapshot m;
    m.id = id;
    m.name = std::move(name);
    m.kind = kind;
    m.position = at;
    m.facing = facing;
    const auto hurt = talk.mob_health.find(id);
    m.health = hurt == talk.mob_health.end() ? MOB_HEALTH : hurt->second;
    m.max_health = MOB_HEALTH;
    m.level = static_cast<int32_t>(id);
    return m;
}

// A walking character's next step, unless it would end in the sea or off the map.
void walk(Conversation& talk) {
    // Standing still returns early, which keeps the last facing; atan2(0, 0) would turn the
    // character to 0.
    if (talk.direction.x == 0.0f && talk.direction.y == 0.0f) return;
    const game::Vec2 next{talk.position.x + talk.direction.x * WALK_STEP,
                          talk.position.y + talk.direction.y * WALK_STEP};
    // Set before the step is tested, so a character that is stopped at the shore still turns.
    talk.facing = std::atan2(talk.direction.x, talk.direction.y);
    // Floor rather than a plain cast, which would put -0.5 on tile 0 instead of -1. The tile where
    // the step ends is tested, not those it crosses.
    const auto tx = static_cast<int32_t>(std::floor(next.x));
    const auto ty = static_cast<int32_t>(std::floor(next.y));
    if (game::tile_kind(tx, ty) != game::TileKind::Water) talk.position = next;
}

bool has_character(const Account& a, const std::string& name) {
    return std::any_of(a.characters.begin(), a.characters.end(),
                       [&](const game::CharacterSummary& c) { return c.name == name; });
}

ServerMessage::LoginOk login_ok(const Account& a) {
    return {a.characters, a.is_admin, MAX_CHARACTERS};
}

ServerMessage character_list(const World& world, const Account& a) {
    return ServerMessage::CharacterList{a.characters, MAX_CHARACTERS, world.unlocked_classes};
}

}  // namespace

std::vector<game::AdminAccountInfo> account_infos(const World& world) {
    std::vector<game::AdminAccountInfo> infos;
    for (const auto& [name, account] : world.accounts)
        infos.push_back({name, account.is_admin, account.characters.size()});
    return infos;
}

// Identifies a character in snapshots, attacks and heals: "Bob" and "Bree" give "bob:bree". Keys
// have to be built the same way everywhere, or a client could not match the actor of a message
// with a character of the snapshot.
std::string character_key(const std::string& account, const std::string& name) {
    return lower_ascii(account) + ":" + lower_ascii(name);
}

// Depends on nothing but its arguments, apart from the clock in the chat line, so two calls with
// an unchanged `talk` place everything alike. That lets the handlers judge a blow, a building plot
// or a demolition by a snapshot of their own instead of keeping the last one sent.
game::WorldSnapshot world_snapshot(const Conversation& talk, bool full) {
    game::WorldSnapshot w;

    game::CharacterSnapshot me;
    me.key = character_key(talk.account, talk.character);
    me.account = talk.account;
    me.name = talk.character;
    me.class_ = talk.class_name;
    me.level = 3;
    me.position = talk.position;
    me.direction = talk.direction;
    me.facing = talk.facing;
    // Fixed values: the blows and heals that tick() sends do not change them.
    me.health = 90;
    me.max_health = 100;
    me.equipment = talk.goods.equipment;
    // Fed on arrival, and standing by the town's campfire.
    if (talk.entered_at > 0) me.food_buff_end = static_cast<double>(talk.entered_at + FOOD_BUFF_SECONDS);
    me.near_campfire = true;
    w.characters[me.key] = me;

    // Another player sits at the campfire, facing it.
    game::CharacterSnapshot bree;
    bree.key = character_key("bob", "Bree");
    bree.account = "bob";
    bree.name = "Bree";
    bree.class_ = "Rogue";
    bree.level = 7;
    bree.position = {158.3f, 498.2f};
    bree.facing = PI * 0.5f;
    bree.health = 60;
    bree.max_health = 60;
    bree.seated = true;
    bree.near_campfire = true;
    w.characters[bree.key] = bree;

    const uint64_t t = talk.ticks;
    // The skeleton covers 6 units in 60 ticks and the goblin below 4 units in 40, so both move 0.1
    // per tick.
    const auto [skeleton_at, skeleton_facing] = patrol({165.5f, 500.5f}, {171.5f, 500.5f}, 60, t);
    w.mobs[1] = mob(talk, 1, "Skeleton", game::MobKind::Skeleton, skeleton_at, skeleton_facing);
    const auto [goblin_at, goblin_facing] = patrol({153.5f, 498.5f}, {153.5f, 502.5f}, 40, t);
    w.mobs[2] = mob(talk, 2, "Goblin", game::MobKind::Goblin, goblin_at, goblin_facing);
    const game::Vec2 orc_at{167.5f, 503.0f};
    w.mobs[3] = mob(talk, 3, "Orc", game::MobKind::Orc, orc_at, facing_towards(orc_at, TOWN));
    const game::Vec2 ghoul_at{156.5f, 502.5f};
    // Each cycle starts with a living ghoul and ends with its corpse. The corpse id grows by one
    // per cycle, from FIRST_GHOUL_CORPSE in the first, so a client sees a new corpse rather than
    // the old one coming back.
    if (t % GHOUL_CYCLE < GHOUL_DIES_AT) {
        w.mobs[GHOUL_ID] = mob(talk, GHOUL_ID, "Ghoul", game::MobKind::Ghoul, ghoul_at, 0.0f);
    } else {
        const auto id = FIRST_GHOUL_CORPSE + static_cast<uint32_t>(t / GHOUL_CYCLE);
        w.corpses[id] = game::CorpseSnapshot{id, game::MobKind::Ghoul, "Ghoul", ghoul_at, me.key, {}, 12};
    }

    std::erase_if(w.mobs, [](const auto& m) { return m.second.health == 0; });

    w.npcs[SMITH] = game::NpcSnapshot{SMITH, "Smith", 10, {157.5f, 500.5f}, 0.0f, true};
    w.npcs["vendor_weapons"] =
        game::NpcSnapshot{"vendor_weapons", "Weaponsmith", 12, {163.0f, 498.5f}, -PI * 0.5f, true};
    // The loot lies in the goblin's corpse, or in the corpse of the last mob the character killed.
    game::CorpseSnapshot loot{
        talk.goods.corpse_id,    game::MobKind::Goblin,  "Goblin", {151.5f, 501.5f}, me.key,
        talk.goods.corpse_items, talk.goods.corpse_coins};
    if (talk.slain) {
        loot.kind = talk.slain->kind;
        loot.name = talk.slain->name;
        loot.position = talk.slain->position;
    }
    w.corpses[talk.goods.corpse_id] = std::move(loot);
    w.houses = {{150, 490, game::HouseKind::House, game::HouseFacing::South, talk.account, talk.account},
                {170, 490, game::HouseKind::Chapel, game::HouseFacing::East, "someone", "someone"}};
    // Must run before the built houses are appended: `demolished` holds the tiles of scripted
    // houses, and a new house put on the same tile would vanish with them.
    std::erase_if(w.houses, [&](const game::HouseSnapshot& h) {
        return talk.demolished.contains({h.tx, h.ty});
    });
    w.houses.insert(w.houses.end(), talk.built_houses.begin(), talk.built_houses.end());
    w.chest = game::ChestSnapshot{{162.5f, 502.5f}, talk.goods.chest, talk.goods.chest_coins};
    w.depleted_nodes = {{140, 480, 12.0f}};
    if (full) w.chat_log = {{"Guide", "Welcome to the island", unix_now() - 5}};
    w.full = full;
    // After two changes this is 3 + 2 = 5.
    w.houses_rev = HOUSES_REV + talk.house_changes;
    w.chest_rev = CHEST_REV;
    return w;
}

std::vector<ServerMessage> respond(World& world, Conversation& talk, const ClientMessage& message) {
    std::vector<ServerMessage> out;
    // In the world, respond_goods() gets the message first and returns true when it has dealt with
    // it, which ends the work here. Outside the world the condition stops at its first half and no
    // snapshot is built.
    if (!talk.character.empty() &&
        respond_goods(talk.goods, talk.account, world_snapshot(talk, false).houses, message, out))
        return out;
    auto account = [&]() -> Account* {
        auto it = world.accounts.find(talk.account);
        return it == world.accounts.end() ? nullptr : &it->second;
    };
    // Picks the handler by the type of the message. The generic one at the end takes the kinds
    // without a handler of their own and drops them without an answer.
    std::visit(
        game::Overloaded{
            [&](const ClientMessage::CreateAccount& m) {
                if (!world.account_creation_open) {
                    out.push_back(ServerMessage::CreateAccountFail{"Account creation is closed"});
                } else if (m.account.empty() || world.accounts.contains(m.account)) {
                    out.push_back(ServerMessage::CreateAccountFail{"Account already exists"});
                } else {
                    // A new account has no characters and no admin rights. Setting talk.account
                    // below also logs the connection in, so no Login has to follow.
                    world.accounts[m.account] = Account{m.password, {}, false};
                    talk.account = m.account;
                    const Account& a = world.accounts[m.account];
                    out.push_back(ServerMessage::CreateAccountOk{a.characters, a.is_admin, MAX_CHARACTERS});
                }
            },
            [&](const ClientMessage::Login& m) {
                auto it = world.accounts.find(m.account);
                // One answer covers an unknown account and a wrong password, so the client is not
                // told which of them was wrong.
                if (it == world.accounts.end() || it->second.password != m.password) {
                    out.push_back(ServerMessage::LoginFail{"Wrong account name or password"});
                    return;
                }
                talk.account = m.account;
                out.push_back(login_ok(it->second));
            },
            [&](const ClientMessage::ListCharacters&) {
                if (auto* a = account()) out.push_back(character_list(world, *a));
            },
            [&](const ClientMessage::CreateCharacter& m) {
                auto* a = account();
                if (!a) return;
                // Checked before the slot limit, so a full account that repeats a name hears that
                // it is taken. An empty name gets the same answer.
                if (has_character(*a, m.name) || m.name.empty()) {
                    out.push_back(ServerMessage::CreateCharacterFail{"Name is taken"});
                } else if (a->characters.size() >= MAX_CHARACTERS) {
                    out.push_back(ServerMessage::CreateCharacterFail{"No free character slot"});
                } else {
                    a->characters.push_back({m.name, m.class_, 1, {}});
                    out.push_back(ServerMessage::CreateCharacterOk{});
                    out.push_back(character_list(world, *a));
                }
            },
            [&](const ClientMessage::SelectCharacter& m) {
                auto* a = account();
                // A failed selection returns before anything is changed, so a character already in
                // the world plays on.
                if (!a || !has_character(*a, m.name)) {
                    out.push_back(ServerMessage::SelectCharacterFail{"No such character"});
                    return;
                }
                talk.character = m.name;
                // has_character() has just found the name, so the search cannot reach the end and
                // its result may be dereferenced.
                talk.class_name =
                    std::find_if(a->characters.begin(), a->characters.end(),
                                 [&](const game::CharacterSummary& c) { return c.name == m.name; })
                        ->class_;
                // The resets let each entry start the script at tick 0 with the starting goods,
                // whatever was earned or built before. They have to come before the player data
                // and the snapshot are pushed, since both are made from these fields.
                talk.ticks = 0;
                talk.position = TOWN;
                talk.direction = {};
                talk.facing = 0.0f;
                talk.entered_at = unix_now();
                talk.target_type = game::TargetType::None;
                talk.target_id.clear();
                talk.mob_health.clear();
                talk.gathering.reset();
                talk.built_houses.clear();
                talk.demolished.clear();
                talk.goods = starting_goods();
                talk.slain.reset();
                out.push_back(ServerMessage::SelectCharacterOk{});
                out.push_back(player_data(talk.goods));
                out.push_back(ServerMessage::WorldState{world_snapshot(talk, true)});
            },
            [&](const ClientMessage::DeselectCharacter&) { talk.character.clear(); },
            [&](const ClientMessage::DeleteCharacter& m) {
                auto* a = account();
                if (!a) return;
                const auto it =
                    std::find_if(a->characters.begin(), a->characters.end(),
                                 [&](const game::CharacterSummary& c) { return c.name == m.name; });
                if (it == a->characters.end()) {
                    out.push_back(ServerMessage::DeleteCharacterFail{"No such character"});
                    return;
                }
                a->characters.erase(it);
                out.push_back(ServerMessage::DeleteCharacterOk{});
                out.push_back(character_list(world, *a));
            },
            [&](const ClientMessage::ChangePassword& m) {
                auto* a = account();
                if (!a) return;
                if (a->password != m.old_password) {
                    out.push_back(ServerMessage::PasswordChangeFail{"Wrong password"});
                } else if (m.new_password.empty()) {
                    out.push_back(ServerMessage::PasswordChangeFail{"The new password is empty"});
                } else {
                    a->password = m.new_password;
                    out.push_back(ServerMessage::PasswordChangeOk{});
                }
            },
            [&](const ClientMessage::AdminListAccounts&) {
                const auto* a = account();
                // Rights are read from the World with each request, so revoking them takes effect
                // at the account's next message, even on a connection that is already logged in.
                if (!a || !a->is_admin) {
                    out.push_back(ServerMessage::AdminActionFail{"Not an administrator"});
                    return;
                }
                out.push_back(ServerMessage::AdminAccounts{account_infos(world)});
            },
            [&](const ClientMessage::AdminSetAdmin& m) {
                const auto* a = account();
                if (!a || !a->is_admin) {
                    out.push_back(ServerMessage::AdminActionFail{"Not an administrator"});
                    return;
                }
                auto target = world.accounts.find(m.account);
                if (target == world.accounts.end()) {
                    out.push_back(ServerMessage::AdminActionFail{"No such account"});
                    return;
                }
                target->second.is_admin = m.is_admin;
                // Administrators can change their own rights, and then their client is told. The
                // account list that follows is sent even when the rights have just been given up.
                if (m.account == talk.account) out.push_back(ServerMessage::AdminStatus{m.is_admin});
                out.push_back(ServerMessage::AdminAccounts{account_infos(world)});
            },
            [&](const ClientMessage::AdminCreateAccount& m) {
                const auto* a = account();
                if (!a || !a->is_admin) {
                    out.push_back(ServerMessage::AdminActionFail{"Not an administrator"});
                } else if (world.accounts.contains(m.account)) {
                    out.push_back(ServerMessage::AdminActionFail{"Account already exists"});
                } else {
                    world.accounts[m.account] = Account{m.password, {}, false};
                    out.push_back(ServerMessage::AdminAccounts{account_infos(world)});
                }
            },
            [&](const ClientMessage::Move& m) {
                // Anything but a finite direction of length 1 or less stops the character.
                const game::Vec2 d = m.direction;
                // The slack of 0.0001 admits unit vectors whose squared length is rounded to just
                // above 1. (0.6, 0.8) passes; (1, 1), with a squared length of 2, does not.
                const bool usable =
                    std::isfinite(d.x) && std::isfinite(d.y) && d.x * d.x + d.y * d.y <= 1.0001f;
                talk.direction = usable ? d : game::Vec2{};
            },
            [&](const ClientMessage::SetTarget& m) {
                if (talk.character.empty()) return;
                // Stored before the calls below because attack_target() reads the target from
                // `talk`. The id is not checked here: one that names no mob or node simply leads
                // to no attack and no gathering.
                talk.target_type = m.target_type;
                talk.target_id = m.target_id;
                if (m.target_type == game::TargetType::Node) start_gathering(talk, m.target_id, out);
                if (m.attack) attack_target(talk, out);
            },
            [&](const ClientMessage::AttackTarget&) {
                if (!talk.character.empty()) attack_target(talk, out);
            },
            [&](const ClientMessage::PlaceHouse& m) {
                if (!talk.character.empty()) place_house(talk, m, out);
            },
            [&](const ClientMessage::DemolishHouse& m) {
                if (talk.character.empty()) return;
                const game::WorldSnapshot w = world_snapshot(talk, false);
                const auto house =
                    std::find_if(w.houses.begin(), w.houses.end(),
                                 [&](const game::HouseSnapshot& h) { return h.tx == m.tx && h.ty == m.ty; });
                if (house == w.houses.end()) {
                    out.push_back(ServerMessage::DemolishHouseFail{"There is no house there"});
                } else if (lower_ascii(house->owner) != lower_ascii(talk.account)) {
                    out.push_back(ServerMessage::DemolishHouseFail{"Not your house"});
                } else {
                    // Gone from the next snapshot.
                    const auto built = std::erase_if(talk.built_houses, [&](const game::HouseSnapshot& h) {
                        return h.tx == m.tx && h.ty == m.ty;
                    });
                    // A scripted house is listed anew in each snapshot, so its tile has to be
                    // remembered; a built one is gone once it leaves built_houses.
                    if (built == 0) talk.demolished.insert({m.tx, m.ty});
                    ++talk.house_changes;
                }
            },
            [&](const ClientMessage::Chat& m) {
                out.push_back(ServerMessage::Chat{talk.account, m.text, unix_now(), false});
            },
            [&](const ClientMessage::CheatAddCoins& m) {
                // Administrators only, in the world, and only ever adding; the purse stops at its limit.
                const Account* me = account();
                if (!me || !me->is_admin || talk.character.empty() || m.amount <= 0) return;
                // Compares with the room that is left instead of adding first, since signed
                // overflow is undefined. With the purse 10 below the maximum, an amount of 25
                // exceeds the room of 10 and the purse becomes the maximum.
                talk.goods.coins = m.amount > std::numeric_limits<int64_t>::max() - talk.goods.coins
                                       ? std::numeric_limits<int64_t>::max()
                                       : talk.goods.coins + m.amount;
                out.push_back(player_data(talk.goods));
            },
            [&](const auto&) {},
        },
        message.value);
    return out;
}

std::vector<ServerMessage> tick(Conversation& talk) {
    std::vector<ServerMessage> out;
    if (talk.character.empty()) return out;
    // Counted first, so the first tick after entering is 1. The walk comes before the snapshot is
    // taken, which therefore shows the new position.
    ++talk.ticks;
    walk(talk);
    // A gathering started at tick 20 ends at tick 20 + GATHER_TICKS, and its end is sent ahead of
    // that tick's snapshot.
    if (talk.gathering && talk.ticks >= talk.gathering->ends_at_tick) {
        out.push_back(ServerMessage::GatherEnd{talk.gathering->item, 1});
        talk.gathering.reset();
    }
    game::WorldSnapshot snapshot = world_snapshot(talk, false);
    // Mobs the character killed strike no more and take no more swings.
    const auto skeleton = snapshot.mobs.find(1);
    // Positions are copied out now because the snapshot is moved into the message below, and the
    // iterators must not be used after that.
    const std::optional<game::Vec2> skeleton_at =
        skeleton == snapshot.mobs.end() ? std::nullopt : std::optional(skeleton->second.position);
    const auto orc = snapshot.mobs.find(3);
    const std::optional<game::Vec2> orc_at =
        orc == snapshot.mobs.end() ? std::nullopt : std::optional(orc->second.position);
    out.push_back(ServerMessage::WorldState{std::move(snapshot)});
    const std::string me = character_key(talk.account, talk.character);
    // The staged events follow the snapshot, so the client already knows the places they refer to.
    // These fall on ticks 10, 20 and 30, the player's swing at the orc on 5, 15 and 25.
    if (talk.ticks % 10 == 0) {
        if (skeleton_at)
            out.push_back(ServerMessage::Attack{game::TargetType::Mob, "1", game::TargetType::Player, me, 4,
                                                "sword", *skeleton_at, talk.position});
        out.push_back(ServerMessage::Heal{game::TargetType::Player, me, 2, talk.position});
        out.push_back(ServerMessage::Xp{5, talk.position});
        out.push_back(ServerMessage::Chat{"Guide", "The skeletons stir", unix_now(), false});
    } else if (talk.ticks % 10 == 5 && orc_at) {
        // A swing of the player's own: its actor attacks too. The orc stands it; its health is the script's.
        out.push_back(ServerMessage::Attack{game::TargetType::Player, me, game::TargetType::Mob, "3", 6,
                                            "sword", talk.position, *orc_at});
    }
    // Comes once per entry into the world, as the tick count starts again at 0 with each
    // selection.
    if (talk.ticks == WHISPER_TICK)
        out.push_back(ServerMessage::Chat{"Guide", "Psst, only you can read this", unix_now(), true});
    return out;
}

}  // namespace test_server
