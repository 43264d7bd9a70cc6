#pragma once
// The Vendor window's content: the Buy tab with the NPC's offers, the Sell tab with its drop pane and
// ten places for the buy-back offers; and the tab buttons' system.

#include <string>
#include <vector>

#include "engine/app/app.h"
#include "engine/assets/asset_server.h"
#include "engine/ecs/commands.h"
#include "engine/ui/components.h"
#include "proto/records.h"
#include "ui/hud/hud_state.h"
#include "ui/hud/vendor_ui.h"

namespace client {

struct VendorTabButton {
    VendorTab tab = VendorTab::Buy;
};

// An offer tile: the item key a press buys.
struct VendorItemButton {
    std::string item;
};

inline constexpr size_t BUYBACK_PLACES = 10;

// Fills the empty content node for the open vendor `npc`: the tabs, then "Loading…" until that NPC's
// stock is in, else the chosen tab.
void build_vendor_content(engine::Commands& commands, engine::Entity content, const VendorShop& shop,
                          const std::string& npc, const VendorUi& ui, engine::AssetServer& server);

// The buyable offers in the order the Buy tab shows them: by vendor sort key, the server's order among
// equals.
std::vector<game::StockEntry> buy_offers(const std::vector<game::StockEntry>& stock);

// An offer's short price on its tile and its tooltip line ("Cost : ..."): in items when it costs items,
// else in coins.
std::string cost_label(const game::StockEntry& offer);
std::string cost_line(const game::StockEntry& offer);

// Every frame: a newly pressed tab button chooses its tab; the window manager rebuilds the window.
void vendor_tab_system(engine::Query<const VendorTabButton&, const engine::ui::Interaction&,
                                     engine::Changed<engine::ui::Interaction>>
                           buttons,
                       engine::ResMut<VendorUi> vendor_ui);

}  // namespace client
