#pragma once
// The dispatcher's handlers, one per server message, grouped by the area they change. Every message type
// needs its handler here: the dispatcher calls them for each alternative of the message.

#include <string>

#include "dispatch/dispatch.h"
#include "proto/server_message.h"

namespace client {

// What one message may change and what it reports back.
struct ApplyContext {
    DispatchTargets& t;
    DispatchResult& r;
    AppState current;   // the state the batch arrived in; moves requested here take effect later
    bool stop = false;  // ends the batch: the rest is dropped

    // Replaces the status line.
    void set_status(std::string text);
    // A "[SERVER]" line in the chat.
    void notice(std::string text);
};

// --- connection, account, characters and admin (dispatch_account.cpp) ---
void apply(ApplyContext& c, game::ServerMessage::ConnectOk& m);
void apply(ApplyContext& c, game::ServerMessage::ConnectFail& m);
void apply(ApplyContext& c, game::ServerMessage::LoginOk& m);
void apply(ApplyContext& c, game::ServerMessage::LoginFail& m);
void apply(ApplyContext& c, game::ServerMessage::CreateAccountOk& m);
void apply(ApplyContext& c, game::ServerMessage::CreateAccountFail& m);
void apply(ApplyContext& c, game::ServerMessage::AdminStatus& m);
void apply(ApplyContext& c, game::ServerMessage::PasswordChangeOk& m);
void apply(ApplyContext& c, game::ServerMessage::PasswordChangeFail& m);
void apply(ApplyContext& c, game::ServerMessage::AdminAccounts& m);
void apply(ApplyContext& c, game::ServerMessage::AdminActionFail& m);
void apply(ApplyContext& c, game::ServerMessage::CharacterList& m);
void apply(ApplyContext& c, game::ServerMessage::CreateCharacterOk& m);
void apply(ApplyContext& c, game::ServerMessage::CreateCharacterFail& m);
void apply(ApplyContext& c, game::ServerMessage::SelectCharacterOk& m);
void apply(ApplyContext& c, game::ServerMessage::SelectCharacterFail& m);
void apply(ApplyContext& c, game::ServerMessage::DeleteCharacterOk& m);
void apply(ApplyContext& c, game::ServerMessage::DeleteCharacterFail& m);

// --- the world, its chat and combat effects (dispatch_world.cpp) ---
void apply(ApplyContext& c, game::ServerMessage::WorldState& m);
void apply(ApplyContext& c, game::ServerMessage::Chat& m);
void apply(ApplyContext& c, game::ServerMessage::Attack& m);
void apply(ApplyContext& c, game::ServerMessage::Heal& m);
void apply(ApplyContext& c, game::ServerMessage::Xp& m);

// --- the player's goods, gathering, building and containers (dispatch_goods.cpp) ---
void apply(ApplyContext& c, game::ServerMessage::PlayerData& m);
void apply(ApplyContext& c, game::ServerMessage::BuyItemFail& m);
void apply(ApplyContext& c, game::ServerMessage::GatherStart& m);
void apply(ApplyContext& c, game::ServerMessage::PlaceHouseFail& m);
void apply(ApplyContext& c, game::ServerMessage::DemolishHouseFail& m);
void apply(ApplyContext& c, game::ServerMessage::GatherEnd& m);
void apply(ApplyContext& c, game::ServerMessage::VendorStock& m);
void apply(ApplyContext& c, game::ServerMessage::CorpseLoot& m);
void apply(ApplyContext& c, game::ServerMessage::CorpseLootFail& m);
void apply(ApplyContext& c, game::ServerMessage::HouseChest& m);
void apply(ApplyContext& c, game::ServerMessage::HouseChestFail& m);

}  // namespace client
