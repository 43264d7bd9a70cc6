// The trees and texts of the item windows' contents, built from fixtures.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/hud_app.h"
#include "common/item_rig.h"
#include "common/window_outline.h"
#include "ui/hud/chest_window.h"
#include "ui/hud/corpse_window.h"
#include "ui/hud/house_chest_window.h"
#include "ui/hud/inventory_window.h"
#include "ui/hud/player_window.h"
#include "ui/hud/vendor_window.h"
#include "ui/widgets/theme.h"

namespace client {
namespace {

using engine::Entity;
using Lines = std::vector<std::string>;
using testing::slots_of;
using testing::stack_of;

// Runs a content builder outside its window and turns the result into text lines. Two spaces of
// indent stand for one level below the content node, which has no line itself, so a whole tree can
// be compared with a list. Lines carry a tile's role and index, a tip key where there is a
// tooltip, icons and quoted texts; an a suffix gives the opacity of what is drawn faintly.
struct Contents : testing::HudApp {
    // Builds into a fresh content node and answers its outline.
    template <class Build>
    Lines build(Build&& fill) {
        // The builder records into the commands; the outline is read after with_commands has
        // returned, when the nodes exist in the world.
        const Entity content = with_commands([&](engine::Commands& c) {
            const Entity node = c.spawn(engine::ui::Node{}).id();
            fill(c, node, world().resource_mut<engine::AssetServer>());
            return node;
        });
        // Kept so that a test can reach styles the outline leaves out. The next build replaces it,
        // and entities looked up before then belong to the older tree.
        last = content;
        return testing::Outline(world()).of(content);
    }
    Entity last;
};

// The lines of a subtree that start with `prefix` once their indent is stripped.
Lines matching(const Lines& lines, const std::string& prefix) {
    Lines out;
    for (const std::string& l : lines) {
        // A line needs a character other than a space: for a blank one find_first_not_of gives
        // npos and substr throws.
        const std::string bare = l.substr(l.find_first_not_of(' '));
        // rfind with position 0 tries a match at the start alone, so this is a prefix test: "Inv "
        // accepts Inv 3 but not a line with Inv further in.
        if (bare.rfind(prefix, 0) == 0) out.push_back(bare);
    }
    return out;
}

// An empty tile of the role, as the outline writes it.
Lines empty_tiles(const std::string& role, size_t from, size_t to) {
    // The range is half open: from 0 to 15 gives Inv 0 to Inv 14, and equal bounds give no lines.
    Lines out;
    for (size_t i = from; i < to; ++i) out.push_back(role + " " + std::to_string(i));
    return out;
}

TEST(InventoryWindow, slots_and_purse) {
    Contents app;
    PlayerData player;
    Lines lines = app.build([&](auto& c, Entity n, auto& s) { build_inventory_content(c, n, player, s); });
    EXPECT_EQ(matching(lines, "Inv "), empty_tiles("Inv", 0, 15)) << "before any goods: 15 empty tiles";
    // A leading quote picks out the text nodes; with no goods there are no counts, so just the
    // three purse numbers remain.
    EXPECT_EQ(matching(lines, "\""), (Lines{"\"0\" 13", "\"0\" 13", "\"0\" 13"}));

    // Four entries in twelve slots under fifteen tiles: tiles 12 to 14 have no slot behind them
    // and look like empty ones.
    player.inventory = slots_of({{"Bread", 1}, {"Log_01", 2}, {"", 0}, {"Mystery", 4}}, 12);
    // At 100 copper to a silver and 10,000 to a gold this is 123 gold (1,230,000), 45 silver
    // (4,500) and 67 copper.
    player.coins = 1'234'567;
    lines = app.build([&](auto& c, Entity n, auto& s) { build_inventory_content(c, n, player, s); });
    EXPECT_EQ(lines, (Lines{"row",
                            "  Inv 0 tip Bread",
                            "    icon Bread",
                            "  Inv 1 tip Log_01",
                            "    icon Log_01",
                            "    \"2\" 12",
                            "  Inv 2",
                            "  Inv 3",
                            "  Inv 4",
                            "row",
                            "  Inv 5",
                            "  Inv 6",
                            "  Inv 7",
                            "  Inv 8",
                            "  Inv 9",
                            "row",
                            "  Inv 10",
                            "  Inv 11",
                            "  Inv 12",
                            "  Inv 13",
                            "  Inv 14",
                            "row",
                            "  icon GoldCoin",
                            "  \"123\" 13",
                            "  icon SilverCoin",
                            "  \"45\" 13",
                            "  icon CopperCoin",
                            "  \"67\" 13"}))
        << "a single item shows no count; a key the table does not know shows a bare tile";

    // The count sits 2 px from the tile's right edge on its bottom; the purse row keeps 10 px after gold
    // and silver.
    const Entity log_tile = app.children(app.children(app.last)[0])[1];
    const auto count = app.style(app.children(log_tile)[1]);
    EXPECT_EQ(count.position_type, engine::ui::PositionType::Absolute);
    EXPECT_EQ(count.inset.right, engine::ui::px(2));
    EXPECT_EQ(count.inset.bottom, engine::ui::px(0));
    // The purse is child 3, after three rows of tiles. Its children alternate icon and number, so
    // 1 is the gold number and 5 the copper number.
    const std::vector<Entity> purse = app.children(app.children(app.last)[3]);
    EXPECT_EQ(app.style(purse[1]).margin.right, engine::ui::px(10));
    EXPECT_EQ(app.style(purse[5]).margin.right, engine::ui::px(0));
    EXPECT_EQ(app.style(app.children(app.last)[3]).margin.top, engine::ui::px(8));

    player.coins = -5;
    lines = app.build([&](auto& c, Entity n, auto& s) { build_inventory_content(c, n, player, s); });
    EXPECT_EQ(Lines(lines.end() - 3, lines.end()), (Lines{"  \"0\" 13", "  icon CopperCoin", "  \"0\" 13"}));
    EXPECT_EQ(matching(lines, "\"0\"").size(), 3u) << "a negative purse shows three zeros";
}

TEST(PlayerWindow, equipment_around_the_doll_and_the_stats_line) {
    Contents app;
    PlayerData player;
    player.stats.max_health = 50;
    Lines lines =
        app.build([&](auto& c, Entity n, auto& s) { build_player_content(c, n, player, s, std::nullopt); });
    EXPECT_EQ(lines, (Lines{"row",
                            "  col",
                            "    Equip Head",
                            "      \"H\" 12 a0.18",
                            "    Equip Neck",
                            "      \"N\" 12 a0.18",
                            "    Equip Back",
                            "      \"B\" 12 a0.18",
                            "    Equip Chest",
                            "      \"C\" 12 a0.18",
                            "    Equip Wrists",
                            "      \"W\" 12 a0.18",
                            "  Doll",
                            "  col",
                            "    Equip Hands",
                            "      \"H\" 12 a0.18",
                            "    Equip Legs",
                            "      \"L\" 12 a0.18",
                            "    Equip Feet",
                            "      \"F\" 12 a0.18",
                            "    Equip Finger1",
                            "      \"F\" 12 a0.18",
                            "    Equip Finger2",
                            "      \"F\" 12 a0.18",
                            "row",
                            "  Equip MainHand",
                            "    \"M\" 12 a0.18",
                            "  Equip OffHand",
                            "    \"O\" 12 a0.18",
                            "\"HP: 50 / 50   Attack: 0   DPS: 0.0   Armor: 0\" 13 a0.8"}))
        << "no gear: twelve faint letters and no tooltips; without a snapshot the health is the maximum";
    const auto doll = app.style(app.children(app.children(app.last)[0])[1]);
    EXPECT_EQ(doll.width, engine::ui::px(150));
    EXPECT_EQ(doll.height, engine::ui::px(200));

    // One equipment map and the outline expected for the row of the two hands, with the indent
    // removed.
    struct Hands {
        const char* what;
        game::EquipmentMap equipment;
        Lines hand_row;
    };
    // A staff fills the off-hand tile with a dimmed copy of itself, but an own off-hand item takes
    // precedence over that copy. An unknown key falls back to the letter, as if the slot were
    // empty.
    const Hands cases[] = {
        {"a staff mirrors into the empty off hand, dimmed",
         {{"MainHand", "Staff_04"}},
         {"Equip MainHand tip Staff_04", "icon staff_04", "Equip OffHand tip Staff_04",
          "icon staff_04 a0.35"}},
        {"a sword leaves the off hand empty",
         {{"MainHand", "Sword_04"}},
         {"Equip MainHand tip Sword_04", "icon sword_04", "Equip OffHand", "\"O\" 12 a0.18"}},
        {"an own off-hand item is shown plainly",
         {{"MainHand", "Staff_04"}, {"OffHand", "Shield_04"}},
         {"Equip MainHand tip Staff_04", "icon staff_04", "Equip OffHand tip Shield_04", "icon shield_04"}},
        {"an item the table does not know shows the letter",
         {{"MainHand", "Mystery_Blade"}},
         {"Equip MainHand", "\"M\" 12 a0.18", "Equip OffHand", "\"O\" 12 a0.18"}},
    };
    for (const Hands& c : cases) {
        SCOPED_TRACE(c.what);
        player.equipment = c.equipment;
        lines = app.build([&](auto& cm, Entity n, auto& s) { build_player_content(cm, n, player, s, 45); });
        // Finds the second line that is exactly "row": the first belongs to the columns and the
        // doll, the second to the hands. The search starts one past the first hit, so it cannot
        // find the same line twice.
        const auto row = std::find(std::find(lines.begin(), lines.end(), "row") + 1, lines.end(), "row");
        ASSERT_NE(row, lines.end());
        Lines hand_row;
        // The row's children are indented; the stats line after them is not and ends the loop.
        for (auto it = row + 1; it != lines.end() && it->rfind("  ", 0) == 0; ++it)
            hand_row.push_back(it->substr(it->find_first_not_of(' ')));
        EXPECT_EQ(hand_row, c.hand_row);
    }
}

TEST(PlayerWindow, the_stats_line_writes_what_the_server_sent) {
    game::Stats stats;
    stats.base_damage = 3;
    // One die with four sides, written 1d4 and joined to the base damage with a plus.
    stats.dice = {{1, 4}};
    stats.dps = 2.34f;
    stats.armor = 0;
    stats.max_health = 50;
    EXPECT_EQ(stats_line(stats, 45), "HP: 45 / 50   Attack: 3 + 1d4   DPS: 2.3   Armor: 0");
    EXPECT_EQ(stats_line(stats, std::nullopt), "HP: 50 / 50   Attack: 3 + 1d4   DPS: 2.3   Armor: 0");
    // Without dice the plus part disappears altogether; the attack is the base damage alone.
    stats.dice = {};
    stats.armor = 7;
    // As a float 10.05 is stored slightly above that value, about 10.0500002, so one decimal
    // rounds up to 10.1.
    stats.dps = 10.05f;
    EXPECT_EQ(stats_line(stats, 12), "HP: 12 / 50   Attack: 3   DPS: 10.1   Armor: 7");
}

Lines coin_rows(const std::string& role) {
    // Two blocks of twelve lines: a row, its caption, and five buttons of two lines each, 24 in
    // all. The button line holds the amount in copper and the text line its label, so 1s becomes
    // 100 and 1g 10000, while All stays a word.
    Lines rows;
    for (const char* way : {"put", "take"}) {
        rows.push_back("row");
        rows.push_back(std::string("  \"") + (way == std::string("put") ? "Put" : "Take") + ":\" 12 a0.8");
        for (const char* label : {"1c", "10c", "1s", "1g", "All"}) {
            const std::string amount = label == std::string("1c")    ? "1"
                                       : label == std::string("10c") ? "10"
                                       : label == std::string("1s")  ? "100"
                                       : label == std::string("1g")  ? "10000"
                                                                     : "All";
            rows.push_back("  " + role + " " + way + " " + amount);
            rows.push_back(std::string("    \"") + label + "\" 11");
        }
    }
    return rows;
}

TEST(TradeChestWindow, pot_coin_buttons_grid_and_hint) {
    Contents app;
    WorldState world;
    Lines lines = app.build([&](auto& c, Entity n, auto& s) { build_chest_content(c, n, world, s); });
    EXPECT_TRUE(lines.empty()) << "no chest in the snapshot: an empty body";

    world.snapshot.chest =
        game::ChestSnapshot{{}, slots_of({{"Bread", 4}, {"", 0}, {"Stone_01", 1}}, 10), 350};
    lines = app.build([&](auto& c, Entity n, auto& s) { build_chest_content(c, n, world, s); });
    // The expected list is put together in window order: note and pot, coin buttons, pane with its
    // rows, hint. The comparison covers the order as well, so the insertions cannot be swapped.
    Lines want{"\"Shared chest \u2014 everyone sees the same items.\" 12 a0.65",
               "row",
               "  \"Pot:\" 13 a0.8",
               "  icon GoldCoin",
               "  \"0\" 13",
               "  icon SilverCoin",
               "  \"3\" 13",
               "  icon CopperCoin",
               "  \"50\" 13"};
    const Lines coins = coin_rows("ChestCoin");
    want.insert(want.end(), coins.begin(), coins.end());
    want.insert(want.end(), {"ChestPane", "  row", "    Chest 0 tip Bread", "      icon Bread",
                             "      \"4\" 12", "    Chest 1", "    Chest 2 tip Stone_01",
                             "      icon Stone_01", "    Chest 3", "    Chest 4", "  row"});
    // Tiles 5 to 9 still have slots in the snapshot, 10 to 14 do not; in the outline they look
    // alike.
    for (size_t i = 5; i < 10; ++i) want.push_back("    Chest " + std::to_string(i));
    want.push_back("  row");
    for (size_t i = 10; i < 15; ++i) want.push_back("    Chest " + std::to_string(i));
    want.push_back("\"drag items here to put in - click a slot to take out\" 11 a0.5");
    EXPECT_EQ(lines, want) << "ten slots shown and five empty ones; the pot of 350 copper is 0, 3 and 50";
}

TEST(CorpseWindow, coin_line_rows_of_five_and_the_hint_or_empty) {
    Contents app;
    CorpseLootState loot;
    EXPECT_TRUE(app.build([&](auto& c, Entity n, auto& s) { build_corpse_content(c, n, loot, s); }).empty())
        << "nothing opened yet";
    loot.open = true;
    loot.coins = 25;
    // Seven names wrap into rows of five and two. The unknown one keeps its place as tile 5 with
    // neither icon nor tooltip, so the bread after it stays at index 6.
    for (const char* name : {"Bread", "Log_01", "Stone_01", "Cheese", "Sword_04", "Mystery", "Bread"})
        loot.items.push_back(*stack_of(name, 1));
    Lines lines = app.build([&](auto& c, Entity n, auto& s) { build_corpse_content(c, n, loot, s); });
    EXPECT_EQ(lines,
              (Lines{"\"Looted 25c to your purse.\" 11 a0.65", "row", "  Corpse 0 tip Bread",
                     "    icon Bread", "  Corpse 1 tip Log_01", "    icon Log_01", "  Corpse 2 tip Stone_01",
                     "    icon Stone_01", "  Corpse 3 tip Cheese", "    icon Cheese",
                     "  Corpse 4 tip Sword_04", "    icon sword_04", "row", "  Corpse 5",
                     "  Corpse 6 tip Bread", "    icon Bread", "\"click an item to take it\" 11 a0.5"}));
    // An open corpse without items keeps its coin line; the click hint gives way to Empty.
    loot.items.clear();
    lines = app.build([&](auto& c, Entity n, auto& s) { build_corpse_content(c, n, loot, s); });
    EXPECT_EQ(lines, (Lines{"\"Looted 25c to your purse.\" 11 a0.65", "\"Empty.\" 12 a0.6"}));
    // With no coins the coin line goes too, rather than reporting 0c.
    loot.coins = 0;
    lines = app.build([&](auto& c, Entity n, auto& s) { build_corpse_content(c, n, loot, s); });
    EXPECT_EQ(lines, (Lines{"\"Empty.\" 12 a0.6"}));
}

TEST(HouseChestWindow, pot_purse_coin_buttons_and_two_rows) {
    Contents app;
    // Its items are absent until set, and the builder then draws nothing at all, not even the pot
    // or the purse.
    HouseChestState chest;
    PlayerData player;
    EXPECT_TRUE(
        app.build([&](auto& c, Entity n, auto& s) { build_house_chest_content(c, n, chest, player, s); })
            .empty())
        << "before the first contents";
    chest.items = slots_of({{"Log_01", 4}}, 15);
    Lines lines =
        app.build([&](auto& c, Entity n, auto& s) { build_house_chest_content(c, n, chest, player, s); });
    Lines want{"\"Only you can open this chest.\" 12 a0.65",
               "row",
               "  \"Pot:\" 13 a0.8",
               "  icon GoldCoin",
               "  \"0\" 13",
               "  icon SilverCoin",
               "  \"0\" 13",
               "  icon CopperCoin",
               "  \"0\" 13",
               "  \"Purse: 0c\" 11 a0.6"};
    const Lines coins = coin_rows("HouseCoin");
    want.insert(want.end(), coins.begin(), coins.end());
    want.insert(want.end(),
                {"HousePane", "  row", "    House 0 tip Log_01", "      icon Log_01", "      \"4\" 12"});
    // Starts at 1 because House 0 was written out above; the window stops at House 9 although the
    // state has slots up to 14.
    for (size_t i = 1; i < 5; ++i) want.push_back("    House " + std::to_string(i));
    want.push_back("  row");
    for (size_t i = 5; i < 10; ++i) want.push_back("    House " + std::to_string(i));
    want.push_back("\"drag items here to store - click a slot to take out\" 11 a0.5");
    EXPECT_EQ(lines, want) << "fifteen slots show as ten";
    // The pot is child 1, after the note. Its children are the caption, three pairs of icon and
    // number, and the purse text, which puts the copper number at 6.
    const std::vector<Entity> pot = app.children(app.children(app.last)[1]);
    EXPECT_EQ(app.style(pot[6]).margin.right, engine::ui::px(12))
        << "space after the copper before the purse";
}

TEST(VendorWindow, tabs_offers_and_their_prices) {
    Contents app;
    VendorShop shop;
    VendorUi ui;
    shop.npc_id = "smith";
    // Captures by reference, so a call builds from the shop and tab as they are at that moment.
    const auto build = [&] {
        return app.build(
            [&](auto& c, Entity n, auto& s) { build_vendor_content(c, n, shop, "smith", ui, s); });
    };
    const Lines tabs{"row", "  Tab Buy", "    \"Buy\" 13", "  Tab Sell", "    \"Sell\" 13"};
    EXPECT_EQ(build(), tabs) << "no offers: the tab row alone";

    // Where materials are given they replace the coins: Log_01 has a price of 3 here, but its
    // texts name the materials alone. The short form uses the first letter of a name, so 10 Log
    // and 5 Stone become 10L+5S.
    shop.stock = {{"Sword_04", 150, true, {}},
                  {"Not_An_Item", 5, true, {}},
                  {"House_Deed", 0, true, {{"Log_01", 10}, {"Stone_01", 5}}},
                  {"Plate_Chest_04", 9, false, {}},
                  {"Stone_01", 2, true, {}},
                  {"Bread", 5, true, {}},
                  {"Log_01", 3, true, {{"", 1}, {"\u00c9t\u00e9", 2}}},
                  {"Cheese", 7, true, {}}};
    // An empty material name turns into a question mark in the short price and into nothing in the
    // long one. The É takes two bytes in UTF-8, so the first letter has to be cut as a whole
    // character, not as one byte.
    Lines want = tabs;
    want.insert(want.end(), {"row",
                             "  Offer Bread tip Bread +\"Cost : 5c\"",
                             "    icon Bread",
                             "    \"5c\" 10 a0.8",
                             "  Offer House_Deed tip House_Deed +\"Cost : 10x Log + 5x Stone\"",
                             "    icon HouseDeed",
                             "    \"10L+5S\" 10 a0.8",
                             "  Offer Stone_01 tip Stone_01 +\"Cost : 2c\"",
                             "    icon Stone_01",
                             "    \"2c\" 10 a0.8",
                             "  Offer Log_01 tip Log_01 +\"Cost : 1x  + 2x \u00c9t\u00e9\"",
                             "    icon Log_01",
                             "    \"1?+2\u00c9\" 10 a0.8",
                             "  Offer Cheese tip Cheese +\"Cost : 7c\"",
                             "    icon Cheese",
                             "    \"7c\" 10 a0.8",
                             "row",
                             "  Offer Sword_04 tip Sword_04 +\"Cost : 1s 50c\"",
                             "    icon sword_04",
                             "    \"1s 50c\" 10 a0.8",
                             "  Offer Not_An_Item"});
    EXPECT_EQ(build(), want) << "Bread first, equal keys in the server's order, unknown keys last; seven "
                                "offers in rows of five and two; the one not for sale is left out";
    // The bread tile leads the first row of offers, which is child 1 after the tabs; its price is
    // the child after the icon.
    const Entity bread = app.children(app.children(app.last)[1])[0];
    const auto price = app.style(app.children(bread)[1]);
    EXPECT_EQ(price.inset.right, engine::ui::px(2));
    EXPECT_EQ(price.inset.bottom, engine::ui::px(0));

    // The stock is still filled, but its NPC no longer matches the smith whose window is drawn, so
    // none of its offers may appear.
    shop.npc_id = "weaver";
    Lines loading = tabs;
    loading.push_back("\"Loading\u2026\" 12 a0.6");
    EXPECT_EQ(build(), loading) << "another NPC's stock";
}

TEST(VendorWindow, the_sell_tab_shows_ten_buy_back_places) {
    Contents app;
    VendorShop shop;
    VendorUi ui;
    ui.tab = VendorTab::Sell;
    shop.npc_id = "smith";
    const auto build = [&] {
        return app.build(
            [&](auto& c, Entity n, auto& s) { build_vendor_content(c, n, shop, "smith", ui, s); });
    };
    Lines lines = build();
    EXPECT_EQ(matching(lines, "\"Drag"),
              (Lines{"\"Drag items here to sell \u2014 25% of buy price.\" 11 a0.7"}));
    EXPECT_EQ(matching(lines, "SellPane").size(), 1u);
    EXPECT_EQ(matching(lines, "Buyback").size(), 0u) << "ten dim places, no buttons";
    const Entity pane = app.children(app.last)[2];
    const std::vector<Entity> first_row = app.children(app.children(pane)[0]);
    ASSERT_EQ(first_row.size(), 5u);
    EXPECT_EQ(app.get<engine::ui::BackgroundColor>(first_row[0]).color.a, 0.4f);
    EXPECT_EQ(app.get<engine::ui::BorderColor>(first_row[0]).color.a, 0.5f);
    // An unfilled place has no Interaction, so it takes no part in hovering and clicking.
    EXPECT_FALSE(app.world().get<engine::ui::Interaction>(first_row[0]));
    EXPECT_EQ(app.style(pane).min_height, engine::ui::px(100));

    // Prices run from 150 to 161 copper, so a shown price tells which entry it is: index 9 costs
    // 159, that is 1s 59c. Entry 1 is the one stack, three logs.
    for (int i = 0; i < 12; ++i)
        shop.buyback.push_back({i == 1 ? "Log_01" : "Bread", i == 1 ? 3 : 1, 150 + i});
    lines = build();
    const Lines shown = matching(lines, "Buyback");
    ASSERT_EQ(shown.size(), 10u) << "the first ten of twelve";
    EXPECT_EQ(shown[0], "Buyback 0 tip Bread +\"Buy back : 1s 50c\"");
    EXPECT_EQ(shown[9], "Buyback 9 tip Bread +\"Buy back : 1s 59c\"");
    EXPECT_EQ(matching(lines, "\"3\""), (Lines{"\"3\" 12"})) << "a count only for two or more";
    // The second build made a new tree, so the pane is fetched again; the earlier one still
    // describes the empty places.
    const Entity filled_pane = app.children(app.last)[2];
    const Entity log = app.children(app.children(filled_pane)[0])[1];
    ASSERT_EQ(app.children(log).size(), 3u) << "icon, count and price";
    const auto count = app.style(app.children(log)[1]);
    EXPECT_EQ(count.inset.left, engine::ui::px(2)) << "the count at the bottom left, the price at the right";
    EXPECT_EQ(app.style(app.children(log)[2]).inset.right, engine::ui::px(2));
}

TEST(VendorWindow, a_tab_button_chooses_its_tab_once) {
    Contents app;
    VendorShop shop;
    VendorUi ui;
    // The local ui shapes this tree, whereas the click changes the VendorUi resource of the world,
    // which is why the last check reads that one.
    app.build([&](auto& c, Entity n, auto& s) { build_vendor_content(c, n, shop, "smith", ui, s); });
    const Entity sell = app.children(app.children(app.last)[0])[1];
    app.frame();  // laid out
    EXPECT_EQ(app.get<engine::ui::BackgroundColor>(app.children(app.children(app.last)[0])[0]).color,
              theme::ACCENT);
    EXPECT_EQ(app.get<engine::ui::BackgroundColor>(sell).color, theme::BUTTON);
    app.click(sell);
    EXPECT_EQ(app.world().resource<VendorUi>().tab, VendorTab::Sell);
}

}  // namespace
}  // namespace client
