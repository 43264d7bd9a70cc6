#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "effects/fx_event.h"
#include "net/net_client.h"
#include "state/app_state.h"
#include "state/client_state.h"
#include "state/session.h"
#include "ui/hud/chat_log.h"
#include "ui/hud/hud_flags.h"
#include "ui/hud/hud_state.h"
#include "ui/screens/admin_accounts.h"
#include "ui/widgets/text_focus.h"

namespace client {

// "[SERVER]" lines are kept beyond the chat limit so that a full snapshot's chat cannot push them out, but
// not without end: a server that answers every request with a failure must not fill the memory. No session
// comes near this many.
inline constexpr size_t CHAT_BACKLOG_LIMIT = 1000;

struct ContainerPushes {
    VendorShop& shop;
    HouseChestState& house_chest;
    CorpseLootState& corpse_loot;
};

// Everything a server message can change.
struct DispatchTargets {
    NetClient& net;
    Session& session;
    WorldState& world;
    PlayerData& player;
    ChatLog& chat;
    ChatExtras& extras;
    std::vector<FxEvent>& fx;
    GatherProgress& gather;
    DepletedNodes& depleted;
    TextFocus& focus;
    HudFlags& hud;
    AdminAccounts& admin;
    ContainerPushes containers;
};

// Which targets a dispatch wrote, so that only those are flagged as changed.
struct Touched {
    bool session = false;
    bool world = false;
    bool player = false;
    bool chat = false;
    bool extras = false;
    bool gather = false;
    bool depleted = false;
    bool focus = false;
    bool hud = false;
    bool admin = false;
    bool shop = false;
    bool house_chest = false;
    bool corpse_loot = false;
};

struct DispatchResult {
    std::optional<AppState> next_state;
    Touched touched;
};

// One frame's work: a pending connection failure, or every message of the inbox in arrival order.
DispatchResult dispatch_messages(DispatchTargets& targets, AppState current);

// Adds a "[SERVER]" line stamped with the current UNIX time to both chat lists. Neither is cut to the chat
// limit; both keep at most CHAT_BACKLOG_LIMIT lines.
void push_private(ChatLog& chat, ChatExtras& extras, std::string text);

}  // namespace client
