/*
 * Builds the vendor window's tab row and the chosen tab's content as UI nodes under a given
 * content node. Offers and buy-back entries are laid out in rows of five, and each filled tile
 * carries a component that says which item or entry it stands for. Until the shop data belongs to
 * the requested vendor, only the tabs and a loading line appear. The builder adds nodes without
 * removing old ones, so the content node must be empty beforehand. Pressing a tab changes only the
 * stored choice; the nodes stay as they are until the content is built again.
 */
#include "ui/hud/vendor_window.h"

#include <algorithm>

#include <fmt/format.h>

#include "equipment/slot_rules.h"
#include "items/coins.h"
#include "items/item_table.h"
#include "ui/hud/item_slots.h"
#include "ui/widgets/theme.h"

namespace client {

using namespace engine::ui;

namespace {

constexpr size_t OFFERS_PER_ROW = 5;
constexpr Color EMPTY_PLACE_BG{0.08f, 0.08f, 0.10f, 0.4f};
constexpr Color EMPTY_PLACE_BORDER{0.35f, 0.38f, 0.42f, 0.5f};

// The highlight is fixed when the tab is built, so a change of tab shows only after a rebuild. The
// Interaction component is needed for vendor_tab_system's query to find the button.
void spawn_tab(engine::EntityCommands& row, VendorTab tab, const char* caption, VendorTab chosen) {
    row.spawn_child(VendorTabButton{tab}, Interaction::None,
                    Node{.padding = {px(12), px(12), px(4), px(4)}, .border = Edges::all(px(1))},
                    BorderColor{theme::BORDER},
                    BackgroundColor{tab == chosen ? theme::ACCENT : theme::BUTTON})
        .spawn_child(Node{}, Text{.text = caption, .font_size = 13, .color = theme::text()});
}

void build_buy_tab(engine::EntityCommands& body, const VendorShop& shop, engine::AssetServer& server) {
    const std::vector<game::StockEntry> offers = buy_offers(shop.stock);
    for (size_t first = 0; first < offers.size(); first += OFFERS_PER_ROW) {
        engine::EntityCommands row = spawn_tile_row(body);
        // The last row may be short: 7 offers give one row with indices 0 to 4 and one with 5 and
        // 6.
        const size_t end = std::min(first + OFFERS_PER_ROW, offers.size());
        for (size_t i = first; i < end; ++i) {
            const game::StockEntry& offer = offers[i];
            engine::EntityCommands tile = spawn_slot_frame(row);
            // The tile carries the item's name, not its index, because filtering and sorting make
            // positions here differ from those in the stock.
            tile.insert(VendorItemButton{offer.item_name});
            // The price goes in the corner only when filling the tile succeeded; the longer cost
            // line is passed along as the tile's extra text.
            if (fill_slot_tile(tile, offer.item_name, 0, server, cost_line(offer)))
                spawn_corner_text(tile, cost_label(offer), 10, item_text::CAPTION, /*left=*/false);
        }
    }
}

void build_sell_tab(engine::EntityCommands& body, const VendorShop& shop, engine::AssetServer& server) {
    body.spawn_child(Node{}, Text{.text = "Drag items here to sell \u2014 25% of buy price.",
                                  .font_size = 11,
                                  .color = theme::text(0.7f)});
    // The pane has a pointer state of its own, separate from the tiles inside it, and a minimum
    // height.
    engine::EntityCommands pane = body.spawn_child(SellPane{}, Interaction::None,
                                                   Node{.flex_direction = FlexDirection::Column,
                                                        .min_height = px(100),
                                                        .padding = Edges::all(px(6)),
                                                        .border = Edges::all(px(1)),
                                                        .row_gap = px(3)},
                                                   BorderColor{theme::BORDER});
    // The ten places make two full rows. The inner loop does not clamp its end, so BUYBACK_PLACES
    // must stay a multiple of OFFERS_PER_ROW. With 3 entries, places 0 to 2 become tiles and 3 to
    // 9 placeholders; entries past the tenth are not shown.
    for (size_t first = 0; first < BUYBACK_PLACES; first += OFFERS_PER_ROW) {
        engine::EntityCommands row = spawn_tile_row(pane);
        for (size_t i = first; i < first + OFFERS_PER_ROW; ++i) {
            if (i >= shop.buyback.size()) {
                // A placeholder only keeps the grid's shape: it gets neither a pointer state nor a
                // BuybackSlot.
                row.spawn_child(
                    Node{.width = px(SLOT_SIZE), .height = px(SLOT_SIZE), .border = Edges::all(px(1))},
                    BackgroundColor{EMPTY_PLACE_BG}, BorderColor{EMPTY_PLACE_BORDER});
                continue;
            }
            const game::BuybackEntry& entry = shop.buyback[i];
            engine::EntityCommands tile = spawn_slot_frame(row);
            // The index is the entry's position in shop.buyback, so it holds only for the list
            // this tile was built from.
            tile.insert(BuybackSlot{i});
            const std::string price = game::format_coins(entry.cost_copper);
            if (fill_slot_tile(tile, entry.item_name, entry.amount, server,
                               fmt::format("Buy back : {}", price),
                               /*count_at_left=*/true))
                spawn_corner_text(tile, price, 10, item_text::CAPTION, /*left=*/false);
        }
    }
}

}  // namespace

void build_vendor_content(engine::Commands& commands, engine::Entity content, const VendorShop& shop,
                          const std::string& npc, const VendorUi& ui, engine::AssetServer& server) {
    engine::EntityCommands body = commands.entity(content);
    engine::EntityCommands tabs = body.spawn_child(Node{.column_gap = px(4)});
    spawn_tab(tabs, VendorTab::Buy, "Buy", ui.tab);
    spawn_tab(tabs, VendorTab::Sell, "Sell", ui.tab);
    // Comparing ids also catches stock left from another vendor, which must not be shown as this
    // one's. The tabs are already in place, so they can be pressed while loading.
    if (shop.npc_id != npc) {
        spawn_item_text(body, "Loading\u2026", 12, item_text::SECONDARY);
        return;
    }
    if (ui.tab == VendorTab::Sell)
        build_sell_tab(body, shop, server);
    else
        build_buy_tab(body, shop, server);
}

// Works on a copy, so the shop's own stock keeps its order and its entries that are not buyable.
std::vector<game::StockEntry> buy_offers(const std::vector<game::StockEntry>& stock) {
    std::vector<game::StockEntry> offers;
    std::copy_if(stock.begin(), stock.end(), std::back_inserter(offers),
                 [](const game::StockEntry& e) { return e.buyable; });
    std::stable_sort(offers.begin(), offers.end(), [](const game::StockEntry& a, const game::StockEntry& b) {
        return game::vendor_sort_order(a.item_name) < game::vendor_sort_order(b.item_name);
    });
    return offers;
}

std::string cost_label(const game::StockEntry& offer) {
    // Item costs take precedence: an offer with both kinds of cost shows no coins, here or in
    // cost_line.
    if (offer.cost_items.empty()) return game::format_coins(offer.cost_copper);
    std::string label;
    for (const auto& [key, count] : offer.cost_items) {
        if (!label.empty()) label += '+';
        // Each cost is its count and the key's first character, so 3 of "Wood" reads "3W". Further
        // costs are joined with "+", and an empty key shows "?".
        const std::string_view first = first_character(key);
        label += fmt::format("{}{}", count, first.empty() ? std::string_view("?") : first);
    }
    return label;
}

std::string cost_line(const game::StockEntry& offer) {
    if (offer.cost_items.empty()) return fmt::format("Cost : {}", game::format_coins(offer.cost_copper));
    std::string pieces;
    for (const auto& [key, count] : offer.cost_items) {
        if (!pieces.empty()) pieces += " + ";
        const game::ItemDef* def = game::item_by_name(key);
        // The display name is used when the item table knows the key, else the key itself, so a
        // cost is never left out of the line.
        pieces += fmt::format("{}x {}", count, def ? def->display_name : key);
    }
    return fmt::format("Cost : {}", pieces);
}

void vendor_tab_system(
    engine::Query<const VendorTabButton&, const Interaction&, engine::Changed<Interaction>> buttons,
    engine::ResMut<VendorUi> vendor_ui) {
    for (const auto& [button, state] : buttons) {
        // The stored tab is compared first, so pressing the tab already chosen writes nothing.
        if (state == Interaction::Pressed && vendor_ui.get().tab != button.tab) vendor_ui->tab = button.tab;
    }
}

}  // namespace client
