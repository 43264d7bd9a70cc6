#include "dispatch/dispatch.h"

#include <algorithm>
#include <ctime>
#include <utility>
#include <variant>

#include <fmt/format.h>

#include "proto/overloaded.h"

namespace client {
namespace {

using game::ServerMessage;

int64_t unix_now() {
    const std::time_t now = std::time(nullptr);
    return now < 0 ? 0 : static_cast<int64_t>(now);
}

void disconnected(DispatchTargets& t, DispatchResult& r, AppState current, const std::string& error) {
    if (current >= AppState::Login) r.next_state = AppState::JoinServer;
    t.session.status = fmt::format("Disconnected: {}", error);
    t.session.is_admin = false;
    t.session.account_creation_open = false;
    t.hud.admin_open = false;
    t.focus.entity.reset();
    r.touched.session = r.touched.hud = r.touched.focus = true;
}

void apply_snapshot(DispatchTargets& t, DispatchResult& r, game::WorldSnapshot snapshot) {
    const game::WorldSnapshot& stored = t.world.snapshot;
    if (snapshot.full) {
        std::vector<game::ChatEntry> lines = std::exchange(snapshot.chat_log, {});
        lines.insert(lines.end(), t.extras.lines.begin(), t.extras.lines.end());
        // Stable: the server's lines stay ahead of the client's own lines of the same second.
        std::stable_sort(lines.begin(), lines.end(),
                         [](const auto& a, const auto& b) { return a.time < b.time; });
        trim_to_newest(lines);
        t.chat.lines = std::move(lines);
        r.touched.chat = true;
    } else {
        if (snapshot.houses_rev == stored.houses_rev) snapshot.houses = stored.houses;
        if (snapshot.chest_rev == stored.chest_rev) snapshot.chest = stored.chest;
    }
    t.depleted.tiles.clear();
    for (const auto& node : snapshot.depleted_nodes) t.depleted.tiles.emplace(node.tx, node.ty);
    t.world.snapshot = std::move(snapshot);
    t.world.received = true;
    ++t.world.rev;
    r.touched.depleted = r.touched.world = true;
}

void apply_chat(DispatchTargets& t, DispatchResult& r, ServerMessage::Chat m) {
    game::ChatEntry line{std::move(m.sender), std::move(m.text), m.time};
    if (m.private_) {
        t.extras.lines.push_back(line);
        trim_to_newest(t.extras.lines);
        r.touched.extras = true;
    }
    t.chat.lines.push_back(std::move(line));
    trim_to_newest(t.chat.lines);
    r.touched.chat = true;
}

void set_characters(DispatchTargets& t, DispatchResult& r, std::vector<game::CharacterSummary> characters,
                    bool is_admin, uint32_t max_characters, AppState current) {
    t.session.characters = std::move(characters);
    t.session.is_admin = is_admin;
    t.session.max_characters = max_characters;
    ++t.session.characters_rev;
    t.session.status.clear();
    r.touched.session = true;
    if (current == AppState::Login) r.next_state = AppState::Characters;
}

// Applies one message; false when the batch must end here (a protocol version mismatch).
bool apply(DispatchTargets& t, DispatchResult& r, AppState current, ServerMessage message) {
    Session& s = t.session;
    auto status = [&](std::string text) {
        s.status = std::move(text);
        r.touched.session = true;
    };
    auto notice = [&](std::string text) {
        push_private(t.chat, t.extras, std::move(text));
        r.touched.chat = r.touched.extras = true;
    };
    bool go_on = true;
    std::visit(
        game::Overloaded{
            [&](ServerMessage::ConnectOk& m) {
                if (m.protocol_version == CLIENT_PROTOCOL_VERSION) {
                    s.account_creation_open = m.account_creation_open;
                    status("Connected.");
                    return;
                }
                t.net.disconnect();
                t.net.last_error =
                    fmt::format("Version mismatch (server {}, client {}) \u2014 update the client",
                                m.protocol_version, CLIENT_PROTOCOL_VERSION);
                go_on = false;
            },
            [&](ServerMessage::ConnectFail& m) { status(std::move(m.reason)); },
            [&](ServerMessage::LoginOk& m) {
                set_characters(t, r, std::move(m.characters), m.is_admin, m.max_characters, current);
            },
            [&](ServerMessage::LoginFail& m) { status(std::move(m.reason)); },
            [&](ServerMessage::CreateAccountOk& m) {
                set_characters(t, r, std::move(m.characters), m.is_admin, m.max_characters, current);
            },
            [&](ServerMessage::CreateAccountFail& m) { status(std::move(m.reason)); },
            [&](ServerMessage::AdminStatus& m) {
                s.is_admin = m.is_admin;
                r.touched.session = true;
                if (!m.is_admin) {
                    t.hud.admin_open = false;
                    r.touched.hud = true;
                }
            },
            [&](ServerMessage::PasswordChangeOk&) {
                t.hud.pw_change_open = false;
                r.touched.hud = true;
                status("Password changed.");
                notice("Password changed.");
            },
            [&](ServerMessage::PasswordChangeFail& m) {
                status(m.reason);
                notice(std::move(m.reason));
            },
            [&](ServerMessage::AdminAccounts& m) {
                t.admin.accounts = std::move(m.accounts);
                ++t.admin.rev;
                r.touched.admin = true;
            },
            [&](ServerMessage::AdminActionFail& m) {
                status(m.reason);
                notice(std::move(m.reason));
            },
            [&](ServerMessage::CharacterList& m) {
                s.characters = std::move(m.characters);
                s.max_characters = m.max_characters;
                s.unlocked_classes = std::move(m.unlocked_classes);
                ++s.characters_rev;
                r.touched.session = true;
            },
            [&](ServerMessage::CreateCharacterOk&) {
                status("");
                if (current == AppState::CreateCharacter) r.next_state = AppState::Characters;
            },
            [&](ServerMessage::CreateCharacterFail& m) { status(std::move(m.reason)); },
            [&](ServerMessage::SelectCharacterOk&) {
                if (current == AppState::Characters) r.next_state = AppState::Game;
            },
            [&](ServerMessage::SelectCharacterFail& m) { status(std::move(m.reason)); },
            [&](ServerMessage::DeleteCharacterOk&) { status("Character deleted"); },
            [&](ServerMessage::DeleteCharacterFail& m) { status(std::move(m.reason)); },
            [&](ServerMessage::WorldState& m) { apply_snapshot(t, r, std::move(m.data)); },
            [&](ServerMessage::Chat& m) { apply_chat(t, r, std::move(m)); },
            // Built in place: moving a whole FxEvent trips a false -Wmaybe-uninitialized in GCC 12.
            [&](ServerMessage::Attack& m) {
                t.fx.emplace_back().value.emplace<FxEvent::Attack>(FxEvent::Attack{
                    m.attacker_type, std::move(m.attacker_id), m.attacker_pos, m.target_pos, m.damage});
            },
            [&](ServerMessage::Heal& m) {
                t.fx.emplace_back().value.emplace<FxEvent::Heal>(FxEvent::Heal{m.target_pos, m.amount});
            },
            [&](ServerMessage::Xp& m) {
                t.fx.emplace_back().value.emplace<FxEvent::Xp>(FxEvent::Xp{m.target_pos, m.amount});
            },
            [&](ServerMessage::PlayerData& m) {
                t.player.inventory = std::move(m.inventory);
                t.player.equipment = std::move(m.equipment);
                t.player.stats = std::move(m.stats);
                t.player.coins = m.coins;
                t.player.dirty = true;
                r.touched.player = true;
            },
            [&](ServerMessage::BuyItemFail& m) { notice(std::move(m.reason)); },
            [&](ServerMessage::GatherStart& m) {
                t.gather.started = std::chrono::steady_clock::now();
                t.gather.tx = m.tx;
                t.gather.ty = m.ty;
                t.gather.duration_secs = m.duration_secs;
                r.touched.gather = true;
            },
            [&](ServerMessage::PlaceHouseFail& m) { notice(std::move(m.reason)); },
            [&](ServerMessage::DemolishHouseFail& m) { notice(std::move(m.reason)); },
            [&](ServerMessage::GatherEnd&) {
                t.gather.started.reset();
                r.touched.gather = true;
            },
            [&](ServerMessage::VendorStock& m) {
                VendorShop& shop = t.containers.shop;
                shop.npc_id = std::move(m.npc_id);
                shop.stock = std::move(m.stock);
                shop.buyback = std::move(m.buyback);
                ++shop.rev;
                r.touched.shop = true;
            },
            [&](ServerMessage::CorpseLoot& m) {
                CorpseLootState& loot = t.containers.corpse_loot;
                loot.open = true;
                loot.corpse_id = m.corpse_id;
                loot.items = std::move(m.items);
                loot.coins = m.coins;
                ++loot.rev;
                t.hud.corpse = m.corpse_id;
                r.touched.corpse_loot = r.touched.hud = true;
            },
            [&](ServerMessage::CorpseLootFail& m) { notice(std::move(m.reason)); },
            [&](ServerMessage::HouseChest& m) {
                HouseChestState& chest = t.containers.house_chest;
                chest.open = true;
                chest.tx = m.tx;
                chest.ty = m.ty;
                chest.items = std::move(m.items);
                chest.coins = m.coins;
                ++chest.rev;
                t.hud.house_chest = std::pair{m.tx, m.ty};
                r.touched.house_chest = r.touched.hud = true;
            },
            [&](ServerMessage::HouseChestFail& m) { notice(std::move(m.reason)); },
        },
        message.value);
    return go_on;
}

}  // namespace

void push_private(ChatLog& chat, ChatExtras& extras, std::string text) {
    game::ChatEntry line{"[SERVER]", std::move(text), unix_now()};
    extras.lines.push_back(line);
    chat.lines.push_back(std::move(line));
}

DispatchResult dispatch_messages(DispatchTargets& t, AppState current) {
    DispatchResult r;
    if (auto error = std::exchange(t.net.last_error, std::nullopt)) {
        disconnected(t, r, current, *error);
        return r;
    }
    std::vector<ServerMessage> batch = std::exchange(t.net.inbox, {});
    for (auto& message : batch)
        if (!apply(t, r, current, std::move(message))) break;
    return r;
}

}  // namespace client
