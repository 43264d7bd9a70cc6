/*
 * Tests the window manager: how HudFlags open and close windows, when distance or a vanished
 * object clears a container's flag, and what makes content be rebuilt. The tests change flags or
 * the world snapshot through the Managed fixture, run frames and look at the windows that result.
 * A window is spawned in one frame and its content built in the next, so the number of frames run
 * matters. Rebuilds compares content entities between frames to tell a rebuilt window from an
 * untouched one. The last test pins the bytes behind the trade chest's signature.
 */
#include "ui/hud/window_manager.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/hud_app.h"
#include "common/item_rig.h"
#include "ui/hud/siphash.h"
#include "world/entity_id.h"

namespace client {
namespace {

using engine::Entity;
using testing::slots_of;

constexpr glm::vec2 CHEST = TRADE_CHEST_POINT;

// The client in the world with the local player's actor, the smith, a corpse and an own house about.
struct Managed : testing::HudApp {
    // The smith and the corpse stand at the chest's point, so an offset from CHEST given to
    // stand_at is the distance to all three. The house has its own tile, (162, 502), and its rows
    // use absolute positions.
    Managed() {
        enter_snapshot([](game::WorldSnapshot& s) {
            s.characters["ann:hero"].position = {CHEST.x, CHEST.y};
            s.npcs["smith"] = game::NpcSnapshot{"smith", "Smith", 1, {CHEST.x, CHEST.y}, 0, true};
            s.corpses[7] = game::CorpseSnapshot{7, game::MobKind::Goblin, "Goblin", {CHEST.x, CHEST.y}, "", {}, 0};
            s.houses = {{162, 502, game::HouseKind::House, game::HouseFacing::South, "ann", "ann"}};
            s.chest = game::ChestSnapshot{{}, slots_of({{"Bread", 4}}, 15), 100};
        });
        frames(2);  // the local actor stands
    }
    HudFlags& flags() { return world().resource_mut<HudFlags>(); }
    // Edits through this reference do not advance WorldState::rev, while new_snapshot does. The
    // health triggers edit this way and still expect a rebuild, so the vitals must be noticed
    // without a new rev.
    game::WorldSnapshot& snapshot() { return world().resource_mut<WorldState>().snapshot; }
    // The server moves the local character; its actor follows.
    void stand_at(glm::vec2 at) {
        new_snapshot([&](game::WorldSnapshot& s) { s.characters["ann:hero"].position = {at.x, at.y}; });
    }
    // The local character leaves the snapshot; its actor goes.
    void leave() {
        new_snapshot([](game::WorldSnapshot& s) { s.characters.erase("ann:hero"); });
    }
    // A new snapshot as the dispatcher applies it.
    void new_snapshot(const std::function<void(game::WorldSnapshot&)>& change) {
        WorldState& state = world().resource_mut<WorldState>();
        change(state.snapshot);
        ++state.rev;
    }
    std::optional<Entity> window(WindowKind kind) {
        for (auto [e, w] : world().query<Entity, const GameWindow&>())
            if (w.kind == kind) return e;
        return std::nullopt;
    }
    // A missing window and one whose content is not built yet both give an empty list; window()
    // tells them apart.
    std::vector<Entity> content(WindowKind kind) {
        const auto w = window(kind);
        return w ? children(get<GameWindow>(*w).content) : std::vector<Entity>{};
    }
};

// Knows only the four containers; another kind reads as closed, so a row for it would need its own
// case here.
bool open_in(const HudFlags& f, WindowKind kind) {
    switch (kind) {
        case WindowKind::Vendor:
            return f.vendor.has_value();
        case WindowKind::TradeChest:
            return f.chest_open;
        case WindowKind::Corpse:
            return f.corpse.has_value();
        case WindowKind::HouseChest:
            return f.house_chest.has_value();
        default:
            return false;
    }
}

TEST(WindowManager, containers_close_when_the_player_walks_away_or_they_go) {
    struct Row {
        const char* what;
        std::function<void(Managed&)> setup;
        WindowKind kind;
        bool want_open;
    };
    using K = WindowKind;
    const auto gone = [](Managed& m) { m.leave(); };
    // The limits are inclusive: 10 for the vendor and house chest, 6 for the trade chest and
    // corpse. Without the local actor there is no distance to measure, and the kinds differ:
    // vendor and corpse stay open, trade chest and house chest close.
    const Row rows[] = {
        {"vendor at exactly 10", [](Managed& m) { m.stand_at(CHEST + glm::vec2(10, 0)); }, K::Vendor, true},
        {"vendor at 10.5", [](Managed& m) { m.stand_at(CHEST + glm::vec2(0, 10.5f)); }, K::Vendor, false},
        {"vendor without the local actor", gone, K::Vendor, true},
        {"vendor missing from the snapshot",
         [](Managed& m) {
             // At 30 away the vendor would close if the NPC were still listed; with it gone from
             // the snapshot the window stays open.
             m.stand_at(CHEST + glm::vec2(30, 0));
             m.snapshot().npcs.clear();
         },
         K::Vendor, true},
        {"trade chest at 6", [](Managed& m) { m.stand_at(CHEST + glm::vec2(0, -6)); }, K::TradeChest, true},
        {"trade chest at 6.1", [](Managed& m) { m.stand_at(CHEST + glm::vec2(6.1f, 0)); }, K::TradeChest,
         false},
        {"trade chest without the local actor", gone, K::TradeChest, false},
        {"corpse at 6", [](Managed& m) { m.stand_at(CHEST + glm::vec2(6, 0)); }, K::Corpse, true},
        {"corpse at 6.5", [](Managed& m) { m.stand_at(CHEST + glm::vec2(6.5f, 0)); }, K::Corpse, false},
        {"corpse while the local actor is missing", gone, K::Corpse, true},
        {"corpse gone from the snapshot, actor missing",
         [&](Managed& m) {
             // With the actor missing a listed corpse stays open, so here it is the corpse's
             // absence that closes the window.
             gone(m);
             m.snapshot().corpses.clear();
         },
         K::Corpse, false},
        {"house chest at 10 from the tile",
         [](Managed& m) {
             m.stand_at({162, 512});
         },
         K::HouseChest, true},
        {"house chest at 10.2",
         [](Managed& m) {
             // Distance runs to the tile's coordinates, not to its middle: from (162.5, 502.5)
             // this spot would be only about 9.7 away and the chest would stay open.
             m.stand_at({162, 512.2f});
         },
         K::HouseChest, false},
        {"house chest without the local actor", gone, K::HouseChest, false},
        {"house demolished", [](Managed& m) { m.snapshot().houses.clear(); }, K::HouseChest, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Managed m;
        m.flags().vendor = "smith";
        m.flags().chest_open = true;
        m.flags().corpse = 7u;
        m.flags().house_chest = std::pair(162, 502);
        m.frame();
        row.setup(m);
        m.frames(2);
        EXPECT_EQ(open_in(m.world().resource<HudFlags>(), row.kind), row.want_open);
        // The flag is cleared first; the window's removal may show only a frame later.
        m.frame();
        EXPECT_EQ(m.window(row.kind).has_value(), row.want_open) << "the window follows its flag";
    }
}

TEST(WindowManager, windows_follow_their_flags_with_titles_places_and_content_on_the_second_frame) {
    Managed m;
    // Acts as an earlier drag: an entry in by_kind replaces the kind's default place when the
    // window opens.
    m.world().resource_mut<WindowPositions>().by_kind[WindowKind::Corpse] = {400, 420};
    m.flags().inventory_open = true;
    m.flags().vendor = "smith";
    m.flags().corpse = 7u;
    m.frame();  // the flags are seen, the windows spawned
    m.frame();  // the spawn took effect: each window stands empty until its content is built
    for (WindowKind kind : {WindowKind::Inventory, WindowKind::Vendor, WindowKind::Corpse}) {
        ASSERT_TRUE(m.window(kind));
    }
    const auto title = [&](WindowKind kind) { return m.caption(m.children(*m.window(kind))[0]); };
    EXPECT_EQ(title(WindowKind::Inventory), "Inventory");
    EXPECT_EQ(title(WindowKind::Vendor), "Smith");
    EXPECT_EQ(title(WindowKind::Corpse), "Goblin");
    m.frame();
    EXPECT_EQ(m.layout(*m.window(WindowKind::Inventory)).position, glm::vec2(60, 60));
    EXPECT_EQ(m.layout(*m.window(WindowKind::Corpse)).position, glm::vec2(400, 420))
        << "where it was dragged";
    EXPECT_EQ(m.layout(*m.window(WindowKind::Vendor)).size.x, 300);
    EXPECT_EQ(m.content(WindowKind::Inventory).size(), 4u) << "three rows and the purse";

    m.flags().inventory_open = false;
    m.flags().corpse.reset();
    m.frame();
    m.frame();
    EXPECT_FALSE(m.window(WindowKind::Inventory));
    EXPECT_FALSE(m.window(WindowKind::Corpse));
    EXPECT_TRUE(m.window(WindowKind::Vendor));

    // A window stays open, title and all, when the flag names another NPC; opened anew for an NPC the
    // snapshot does not name, it has its kind's own title.
    m.flags().vendor = "stranger";
    m.frames(2);
    EXPECT_EQ(title(WindowKind::Vendor), "Smith");
    m.flags().vendor.reset();
    // These frames let the old window go. Were the flag set again before the manager saw it empty,
    // that window would live on with the title Smith.
    m.frames(2);
    m.flags().vendor = "stranger";
    m.frames(2);
    EXPECT_EQ(title(WindowKind::Vendor), "Vendor");
}

// Watches the content nodes of the open windows: a rebuild replaces every child.
struct Rebuilds {
    Managed& m;
    std::map<WindowKind, std::vector<Entity>> seen;
    // The first look only sets the baseline: against empty lists, every watched window with
    // content would count as rebuilt. The app is held by reference and must outlive the watcher.
    explicit Rebuilds(Managed& app) : m(app) { look(); }
    std::vector<WindowKind> look() {
        std::vector<WindowKind> rebuilt;
        // The result follows the order of this list, so expected lists must be written in the same
        // order.
        for (WindowKind kind : {WindowKind::Inventory, WindowKind::Player, WindowKind::Vendor,
                                WindowKind::TradeChest, WindowKind::Corpse, WindowKind::HouseChest}) {
            const std::vector<Entity> now = m.content(kind);
            // Empty content is not reported, so a window that closes does not count as rebuilt.
            // Entities are compared, not what they show, so a rebuild is noticed even when the new
            // children look like the old.
            if (!now.empty() && now != seen[kind]) rebuilt.push_back(kind);
            seen[kind] = now;
        }
        return rebuilt;
    }
    // The windows rebuilt by the next frame's manager (its commands apply within that frame).
    std::vector<WindowKind> after_frame() {
        m.frame();
        return look();
    }
};

using Kinds = std::vector<WindowKind>;

TEST(WindowManager, content_is_rebuilt_exactly_on_its_triggers) {
    Managed m;
    m.flags() = HudFlags{.vendor = "smith",
                         .corpse = 7u,
                         .house_chest = std::pair(162, 502),
                         .inventory_open = true,
                         .player_open = true,
                         .chest_open = true};
    VendorShop& shop = m.world().resource_mut<VendorShop>();
    shop.npc_id = "smith";
    m.world().resource_mut<HouseChestState>().items = slots_of({{"Log_01", 2}}, 10);
    m.world().resource_mut<CorpseLootState>().open = true;
    // Leaves time for the spawn and the first build; a window still without children would be
    // passed over by look().
    m.frames(3);
    Rebuilds watch(m);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(watch.after_frame(), Kinds{}) << "nothing changed";

    // New player data: every open window at once, and the flag is cleared.
    m.world().resource_mut<PlayerData>().dirty = true;
    EXPECT_EQ(watch.after_frame(),
              (Kinds{WindowKind::Inventory, WindowKind::Player, WindowKind::Vendor, WindowKind::TradeChest,
                     WindowKind::Corpse, WindowKind::HouseChest}));
    EXPECT_FALSE(m.world().resource<PlayerData>().dirty);
    EXPECT_EQ(watch.after_frame(), Kinds{});

    struct Trigger {
        const char* what;
        std::function<void()> change;
        Kinds rebuilt;
    };
    // The rows share one app and build on each other: one leaves the Sell tab chosen for the next
    // to choose again, and the weaver added by another is the NPC that the last row moves.
    // Reordering them changes what they test.
    const Trigger triggers[] = {
        {"the local health", [&] { m.snapshot().characters["ann:hero"].health = 40; }, {WindowKind::Player}},
        {"the local maximum health",
         [&] { m.snapshot().characters["ann:hero"].max_health = 120; },
         {WindowKind::Player}},
        {"an identical chest in a new snapshot", [&] { m.new_snapshot([](game::WorldSnapshot&) {}); }, {}},
        {"one stack's count in the chest",
         [&] { m.new_snapshot([](game::WorldSnapshot& s) { s.chest->items.slots[0]->count = 5; }); },
         {WindowKind::TradeChest}},
        {"only the chest's coins",
         [&] { m.new_snapshot([](game::WorldSnapshot& s) { s.chest->coins = 101; }); },
         {WindowKind::TradeChest}},
        {"the vendor tab",
         [&] { m.world().resource_mut<VendorUi>().tab = VendorTab::Sell; },
         {WindowKind::Vendor}},
        {"the same tab again", [&] { m.world().resource_mut<VendorUi>().tab = VendorTab::Sell; }, {}},
        {"new stock for the same NPC",
         [&] { ++m.world().resource_mut<VendorShop>().rev; },
         {WindowKind::Vendor}},
        {"a new corpse loot", [&] { ++m.world().resource_mut<CorpseLootState>().rev; }, {WindowKind::Corpse}},
        {"a new house chest",
         [&] { ++m.world().resource_mut<HouseChestState>().rev; },
         {WindowKind::HouseChest}},
        {"another vendor",
         [&] {
             m.snapshot().npcs["weaver"] =
                 game::NpcSnapshot{"weaver", "Weaver", 1, {CHEST.x, CHEST.y}, 0, true};
             m.flags().vendor = "weaver";
         },
         {WindowKind::Vendor}},
        {"a new snapshot where only others move",
         [&] { m.new_snapshot([](game::WorldSnapshot& s) { s.npcs["weaver"].position.x += 1; }); },
         {}},
    };
    // An empty expected list is a check too: a new rev with the same chest, the same tab or
    // another NPC's step must leave the content alone.
    for (const Trigger& t : triggers) {
        SCOPED_TRACE(t.what);
        t.change();
        EXPECT_EQ(watch.after_frame(), t.rebuilt);
        EXPECT_EQ(watch.after_frame(), Kinds{}) << "once";
    }
    // The local character leaving the snapshot changes the vitals; coming back too.
    m.snapshot().characters.erase("ann:hero");
    // The trade chest and house chest close without the local actor, but emptied content is not
    // reported, so only the player window appears.
    EXPECT_EQ(watch.after_frame(), Kinds{WindowKind::Player});
    m.enter_snapshot([](game::WorldSnapshot& s) { s.characters["ann:hero"].position = {CHEST.x, CHEST.y}; });
    EXPECT_EQ(watch.after_frame(), Kinds{WindowKind::Player});
}

TEST(WindowManager, new_player_data_waits_for_the_first_window) {
    Managed m;
    // The flag stays up until an item window has been built, so data that arrives while they are
    // all shut is not marked as handled.
    m.world().resource_mut<PlayerData>().dirty = true;
    m.frames(3);
    EXPECT_TRUE(m.world().resource<PlayerData>().dirty) << "no item window open";
    m.flags().admin_open = true;  // a tool window is no item window
    m.frames(2);
    EXPECT_TRUE(m.world().resource<PlayerData>().dirty);
    m.flags().inventory_open = true;
    m.frame();
    EXPECT_TRUE(m.world().resource<PlayerData>().dirty) << "spawned, not yet built";
    m.frame();
    EXPECT_FALSE(m.world().resource<PlayerData>().dirty) << "built, and the flag cleared";
}

TEST(WindowManager, the_chest_signature_hashes_slots_and_coins_with_siphash_1_3) {
    // SipHash-1-3 with both keys 0.
    const std::vector<uint8_t> abc{'a', 'b', 'c'};
    EXPECT_EQ(siphash13(abc), 0xc03bc3a0042630f2ULL);
    EXPECT_EQ(siphash13(std::vector<uint8_t>{0}), 0x68a914128e01e473ULL);
    // SipHash reads 8-byte words, so 17 bytes make two full words and one byte over, while the
    // shorter inputs fill only the final, partial word.
    std::vector<uint8_t> seventeen;
    for (uint8_t i = 0; i < 17; ++i) seventeen.push_back(i);
    EXPECT_EQ(siphash13(seventeen), 0x4883c49a2c009c1dULL);

    EXPECT_EQ(chest_signature(std::nullopt), siphash13({})) << "no chest: the hash of no bytes";
    game::ChestSnapshot chest{{}, slots_of({{"Log_01", 3}, {"", 0}}, 2), 258};
    // Twenty bytes: six of the name, 0xFF after it, the count 3 as four little-endian bytes, a
    // single 0x00 for the second slot, then the coins as eight little-endian bytes. 258 is 1 * 256
    // + 2, so it reads 2, 1, and a swapped byte order would show.
    const std::vector<uint8_t> bytes{'L', 'o',  'g', '_', '0', '1', 0xFF, 3, 0, 0,
                                     0,   0x00, 2,   1,   0,   0,   0,    0, 0, 0};
    EXPECT_EQ(chest_signature(chest), siphash13(bytes));
}

}  // namespace
}  // namespace client
