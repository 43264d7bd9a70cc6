#include "scenario.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <ctime>
#include <sstream>
#include <variant>

#include "map/island_map.h"
#include "proto/overloaded.h"

namespace test_server {
namespace {

using game::ClientMessage;
using game::ServerMessage;

constexpr game::Vec2 TOWN{160.5f, 500.5f};
constexpr uint64_t HOUSES_REV = 3;
constexpr uint64_t CHEST_REV = 5;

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
    if (!(in >> tx >> comma >> ty) || comma != ',') return;
    const std::optional<game::PropKind> prop = game::prop_at(tx, ty);
    if (!prop) return;
    talk.gathering =
        Gathering{tx, ty, talk.ticks + GATHER_TICKS, prop == game::PropKind::Tree ? "Log_01" : "Stone_01"};
    out.push_back(ServerMessage::GatherStart{tx, ty, GATHER_SECONDS});
}

// The character strikes its target when it is one of the mobs.
void attack_target(Conversation& talk, std::vector<ServerMessage>& out) {
    if (talk.target_type != game::TargetType::Mob) return;
    const game::WorldSnapshot w = world_snapshot(talk, false);
    uint32_t id = 0;
    std::istringstream in(talk.target_id);
    if (!(in >> id)) return;
    const auto mob = w.mobs.find(id);
    if (mob == w.mobs.end()) return;
    talk.mob_health[id] = std::max(mob->second.health - ATTACK_DAMAGE, 0);
    const std::string me = character_key(talk.account, talk.character);
    out.push_back(ServerMessage::Attack{game::TargetType::Player, me, game::TargetType::Mob, talk.target_id,
                                        ATTACK_DAMAGE, "sword_04", TOWN, mob->second.position});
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

std::string character_key(const std::string& account, const std::string& name) {
    return lower_ascii(account) + ":" + lower_ascii(name);
}

game::WorldSnapshot world_snapshot(const Conversation& talk, bool full) {
    game::WorldSnapshot w;
    const float phase = static_cast<float>(talk.ticks) * 0.1f;

    game::CharacterSnapshot me;
    me.key = character_key(talk.account, talk.character);
    me.account = talk.account;
    me.name = talk.character;
    me.class_ = "Warrior";
    me.level = 3;
    me.position = TOWN;
    me.health = 90;
    me.max_health = 100;
    me.equipment = talk.goods.equipment;
    // Fed on arrival, and standing by the town's campfire.
    if (talk.entered_at > 0) me.food_buff_end = static_cast<double>(talk.entered_at + FOOD_BUFF_SECONDS);
    me.near_campfire = true;
    w.characters[me.key] = me;

    for (uint32_t id = 1; id <= 3; ++id) {
        game::MobSnapshot mob;
        mob.id = id;
        mob.name = "Skeleton";
        mob.kind = static_cast<game::MobKind>(id - 1);
        mob.position = {TOWN.x + 6.0f * static_cast<float>(id) + std::cos(phase), TOWN.y + std::sin(phase)};
        mob.facing = phase;
        const auto hurt = talk.mob_health.find(id);
        mob.health = hurt == talk.mob_health.end() ? MOB_HEALTH : hurt->second;
        mob.max_health = MOB_HEALTH;
        mob.level = static_cast<int32_t>(id);
        w.mobs[id] = mob;
    }
    w.npcs[SMITH] = game::NpcSnapshot{SMITH, "Smith", 10, {TOWN.x - 3.0f, TOWN.y}, 0.0f, true};
    w.corpses[CORPSE_ID] = game::CorpseSnapshot{CORPSE_ID,
                                                game::MobKind::Goblin,
                                                "Goblin",
                                                {TOWN.x + 2.0f, TOWN.y + 2.0f},
                                                me.key,
                                                talk.goods.corpse_items,
                                                talk.goods.corpse_coins};
    w.houses = {{150, 490, game::HouseKind::House, game::HouseFacing::South, talk.account, talk.account},
                {170, 490, game::HouseKind::Chapel, game::HouseFacing::East, "someone", "someone"}};
    w.chest = game::ChestSnapshot{{162.5f, 502.5f}, talk.goods.chest, talk.goods.chest_coins};
    w.depleted_nodes = {{140, 480, 12.0f}};
    if (full) w.chat_log = {{"Guide", "Welcome to the island", unix_now() - 5}};
    w.full = full;
    w.houses_rev = HOUSES_REV;
    w.chest_rev = CHEST_REV;
    return w;
}

std::vector<ServerMessage> respond(World& world, Conversation& talk, const ClientMessage& message) {
    std::vector<ServerMessage> out;
    if (!talk.character.empty() &&
        respond_goods(talk.goods, talk.account, world_snapshot(talk, false).houses, message, out))
        return out;
    auto account = [&]() -> Account* {
        auto it = world.accounts.find(talk.account);
        return it == world.accounts.end() ? nullptr : &it->second;
    };
    std::visit(
        game::Overloaded{
            [&](const ClientMessage::CreateAccount& m) {
                if (!world.account_creation_open) {
                    out.push_back(ServerMessage::CreateAccountFail{"Account creation is closed"});
                } else if (m.account.empty() || world.accounts.contains(m.account)) {
                    out.push_back(ServerMessage::CreateAccountFail{"Account already exists"});
                } else {
                    world.accounts[m.account] = Account{m.password, {}, false};
                    talk.account = m.account;
                    const Account& a = world.accounts[m.account];
                    out.push_back(ServerMessage::CreateAccountOk{a.characters, a.is_admin, MAX_CHARACTERS});
                }
            },
            [&](const ClientMessage::Login& m) {
                auto it = world.accounts.find(m.account);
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
                if (!a || !has_character(*a, m.name)) {
                    out.push_back(ServerMessage::SelectCharacterFail{"No such character"});
                    return;
                }
                talk.character = m.name;
                talk.ticks = 0;
                talk.entered_at = unix_now();
                talk.target_type = game::TargetType::None;
                talk.target_id.clear();
                talk.mob_health.clear();
                talk.gathering.reset();
                talk.goods = starting_goods();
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
            [&](const ClientMessage::SetTarget& m) {
                if (talk.character.empty()) return;
                talk.target_type = m.target_type;
                talk.target_id = m.target_id;
                if (m.target_type == game::TargetType::Node) start_gathering(talk, m.target_id, out);
                if (m.attack) attack_target(talk, out);
            },
            [&](const ClientMessage::AttackTarget&) {
                if (!talk.character.empty()) attack_target(talk, out);
            },
            [&](const ClientMessage::Chat& m) {
                out.push_back(ServerMessage::Chat{talk.account, m.text, unix_now(), false});
            },
            [&](const auto&) {},
        },
        message.value);
    return out;
}

std::vector<ServerMessage> tick(Conversation& talk) {
    std::vector<ServerMessage> out;
    if (talk.character.empty()) return out;
    ++talk.ticks;
    if (talk.gathering && talk.ticks >= talk.gathering->ends_at_tick) {
        out.push_back(ServerMessage::GatherEnd{talk.gathering->item, 1});
        talk.gathering.reset();
    }
    game::WorldSnapshot snapshot = world_snapshot(talk, false);
    const game::Vec2 attacker = snapshot.mobs.at(1).position;
    out.push_back(ServerMessage::WorldState{std::move(snapshot)});
    if (talk.ticks % 10 == 0) {
        const std::string me = character_key(talk.account, talk.character);
        out.push_back(ServerMessage::Attack{game::TargetType::Mob, "1", game::TargetType::Player, me, 4,
                                            "sword", attacker, TOWN});
        out.push_back(ServerMessage::Heal{game::TargetType::Player, me, 2, TOWN});
        out.push_back(ServerMessage::Xp{5, TOWN});
        out.push_back(ServerMessage::Chat{"Guide", "The skeletons stir", unix_now(), false});
    }
    return out;
}

}  // namespace test_server
