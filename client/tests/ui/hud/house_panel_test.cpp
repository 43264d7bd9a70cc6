/*
 * Runs the house panel and the demolish dialog in a full HUD connected to a scripted server. Tests
 * set the SelectedHouse resource or edit the snapshot, let a few frames pass, and then look at
 * which panel and dialog entities exist and what they say. The path under test goes from the
 * selected tile to the panel's button, to the demolish_open flag and its dialog, and finally to a
 * DemolishHouse request. Ownership rules are checked separately, without an app.
 */
#include "ui/hud/house_panel.h"

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/hud_app.h"
#include "common/net_helpers.h"
#include "test_server.h"
#include "ui/hud/chat_lines.h"
#include "ui/hud/demolish_dialog.h"
#include "ui/hud/houses.h"
#include "ui/hud/ui_hover.h"

namespace client {
namespace {

using engine::Entity;
using game::ClientMessage;
using game::HouseKind;
using Tile = std::pair<int32_t, int32_t>;

// Builds a house on row 490, so tests tell houses apart by tx alone. The one name fills both of
// the snapshot's trailing name fields.
game::HouseSnapshot house(int32_t tx, HouseKind kind, std::string owner) {
    return {tx, 490, kind, game::HouseFacing::South, owner, owner};
}

TEST(Houses, ownership_folds_ascii_case_only_and_kinds_have_names_and_words) {
    const std::pair<std::string, bool> owners[] = {
        {"ann", true}, {"ANN", true},  {"aNn", true}, {"annx", false},
        {"an", false}, {"bob", false}, {"", false},
    };
    // The account is "Ann" throughout; shorter, longer and empty owners must fail, which rules out
    // a prefix match.
    for (const auto& [owner, own] : owners)
        EXPECT_EQ(is_own_house(house(1, HouseKind::House, owner), "Ann"), own) << owner;
    // Equal bytes outside ASCII still match; it is the upper-case form in the next check that does
    // not.
    EXPECT_TRUE(is_own_house(house(1, HouseKind::House, "\xC3\xA9mile"), "\xC3\xA9mile"));
    EXPECT_FALSE(is_own_house(house(1, HouseKind::House, "\xC3\x89MILE"), "\xC3\xA9mile"))
        << "only ASCII letters fold";
    EXPECT_EQ(house_kind_name(HouseKind::House), "House");
    EXPECT_EQ(house_kind_name(HouseKind::Chapel), "Chapel");
    EXPECT_EQ(house_kind_name(HouseKind::Tavern), "Tavern");
    EXPECT_EQ(house_kind_word(HouseKind::Chapel), "chapel");
    EXPECT_EQ(house_kind_name(static_cast<HouseKind>(7)), "House") << "whatever else counts as a house";
}

// The account "ann" in the world with four houses, connected to the scripted server.
struct HousesInWorld : testing::HudApp {
    // Declared before sent, which is bound to it, so the server is built first and destroyed last
    // of the two.
    test_server::TestServer server;
    testing::SentMessages sent{server};

    // The HudApp base is already built here, so net() and the world can be used. EXPECT is used
    // because a fatal gtest assertion cannot return from a constructor.
    HousesInWorld() {
        EXPECT_TRUE(testing::connect_to(net(), server));
        // The four owners cover a match in other letter case, an exact match, a stranger and a
        // name that merely starts with the account's.
        enter_snapshot([](game::WorldSnapshot& w) {
            w.houses = {house(150, HouseKind::House, "ANN"), house(152, HouseKind::Chapel, "ann"),
                        house(154, HouseKind::House, "bob"), house(156, HouseKind::Tavern, "annx")};
        });
        frames(2);
    }
    std::optional<Tile> selected() { return world().resource<SelectedHouse>().tile; }
    // Writes the selection directly instead of clicking in the world, then gives the HUD two
    // frames to validate it and to build or remove the panel.
    void select(std::optional<Tile> tile) {
        world().resource_mut<SelectedHouse>().tile = tile;
        frames(2);
    }
    // Returns the first entity with the marker, or nothing, so a test can assert that a panel or
    // dialog is absent.
    template <class Marker>
    std::optional<Entity> one() {
        for (Entity e : world().query<Entity, engine::With<Marker>>()) return e;
        return std::nullopt;
    }
    bool dialog_open() { return world().resource<HudFlags>().demolish_open; }
    // Edits the client's own snapshot, as if the server had stopped listing the house. No message
    // is involved, and the selection is left for the HUD to drop.
    void remove_house(int32_t tx) {
        auto& houses = world().resource_mut<WorldState>().snapshot.houses;
        std::erase_if(houses, [&](const game::HouseSnapshot& h) { return h.tx == tx; });
    }
};

TEST(HousePanel, shown_for_an_own_house_with_its_kind) {
    struct Case {
        const char* name;
        std::optional<Tile> select;
        std::optional<std::string> label;  // of the panel's button; none: no panel
        std::optional<Tile> selected_after;
    };
    const Case cases[] = {
        {"own house, owner in capitals", Tile{150, 490}, "Demolish House", Tile{150, 490}},
        {"own chapel", Tile{152, 490}, "Demolish Chapel", Tile{152, 490}},
        {"another player's house keeps the selection", Tile{154, 490}, std::nullopt, Tile{154, 490}},
        {"a longer owner name is another's", Tile{156, 490}, std::nullopt, Tile{156, 490}},
        {"no house on the tile drops the selection", Tile{151, 490}, std::nullopt, std::nullopt},
        {"nothing selected", std::nullopt, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        // A new app for each case, so no panel or selection carries over from the one before.
        HousesInWorld hud;
        hud.select(c.select);
        EXPECT_EQ(hud.selected(), c.selected_after) << c.name;
        const auto panel = hud.one<HousePanel>();
        EXPECT_EQ(panel.has_value(), c.label.has_value()) << c.name;
        // The remaining checks need a panel; a wrong presence has already been reported above.
        if (!panel || !c.label) continue;
        EXPECT_EQ(hud.caption(*panel), *c.label) << c.name;
        const Entity button = hud.single<DemolishButton>();
        EXPECT_TRUE(hud.world().get<BlocksClicks>(button));
        const engine::ui::ComputedNode box = hud.layout(button);
        EXPECT_EQ(box.size, glm::vec2(170, 38));
        // With a width of 170 the button starts at x = 875, and its lower edge is at y = 984.
        EXPECT_FLOAT_EQ(box.position.x + box.size.x / 2, 960) << "centred";
        EXPECT_FLOAT_EQ(box.position.y + box.size.y, 1080 - 96);
    }
}

TEST(HousePanel, the_panel_follows_the_selection_and_the_snapshot) {
    HousesInWorld hud;
    hud.select(Tile{150, 490});
    const auto panel = hud.one<HousePanel>();
    ASSERT_TRUE(panel);
    hud.frames(3);
    // Compares entities, not just presence: a panel despawned and spawned again with the same text
    // would fail here.
    EXPECT_EQ(hud.one<HousePanel>(), panel) << "not rebuilt while it stands";
    // The tile stays selected in this case, but the panel must go because the owner is another
    // player.
    hud.select(Tile{154, 490});
    EXPECT_FALSE(hud.one<HousePanel>()) << "moved to another player's house";
    hud.select(Tile{150, 490});
    ASSERT_TRUE(hud.one<HousePanel>());
    hud.remove_house(150);
    hud.frames(2);
    EXPECT_FALSE(hud.one<HousePanel>());
    EXPECT_FALSE(hud.selected()) << "the house left the world";
}

TEST(DemolishDialog, names_the_building_and_confirm_sends_one_request) {
    HousesInWorld hud;
    hud.select(Tile{152, 490});
    // The click goes through the real button, so it also covers the step from the button to the
    // demolish_open flag.
    hud.click(hud.single<DemolishButton>());
    EXPECT_TRUE(hud.dialog_open());
    const auto root = hud.one<DemolishConfirmRoot>();
    ASSERT_TRUE(root);
    std::vector<std::string> parts;
    // Collects the captions in child order, so the comparison also fixes the order of the texts
    // and buttons.
    for (Entity c : hud.children(*root)) parts.push_back(hud.caption(c));
    EXPECT_EQ(parts, (std::vector<std::string>{"Demolish this chapel?",
                                               "You get back 40% of the materials\n(20x Log + 8x Stone). "
                                               "The deed is lost.",
                                               "Demolish", "Cancel"}));
    for (const char* label : {"Demolish", "Cancel"}) {
        const Entity button = hud.node_with_text(label);
        EXPECT_TRUE(hud.world().get<BlocksClicks>(button)) << label;
        EXPECT_EQ(hud.layout(button).size, glm::vec2(220, 40));
    }
    // While it asks, a click beside it reaches neither the HUD nor the world.
    hud.move_to({300, 500});
    EXPECT_TRUE(hud.world().resource<UiHovered>().value);

    // The refund note is laid out as two lines of 14 px.
    EXPECT_GT(hud.layout(hud.node_with_text(parts[1])).size.y, 2 * 14.0f);

    // Cancel keeps the selection and the panel.
    hud.click("Cancel");
    EXPECT_FALSE(hud.dialog_open());
    // The click clears the flag at once, while the dialog's entities are looked for after one more
    // frame.
    hud.frame();
    EXPECT_FALSE(hud.one<DemolishConfirmRoot>());
    EXPECT_EQ(hud.selected(), (Tile{152, 490}));
    EXPECT_TRUE(hud.one<HousePanel>());
    // Checked before the dialog is opened again, so a request caused by Cancel cannot hide among
    // those of the second round.
    EXPECT_TRUE(hud.sent.take(hud).empty());

    // Demolish asks once and drops the selection before the server answers.
    hud.click(hud.single<DemolishButton>());
    hud.click("Demolish");
    // The request names the tile, not the building kind, and the whole list is compared, so a
    // duplicate would fail.
    EXPECT_EQ(hud.sent.take(hud), testing::messages(ClientMessage::DemolishHouse{152, 490}));
    EXPECT_FALSE(hud.dialog_open());
    // Dropping the selection here keeps the panel from offering the same house again while the
    // answer is pending.
    EXPECT_FALSE(hud.selected());
    hud.frame();
    EXPECT_FALSE(hud.one<HousePanel>());
    EXPECT_FALSE(hud.one<DemolishConfirmRoot>());
}

TEST(DemolishDialog, a_house_gone_meanwhile_sends_nothing_and_a_refusal_is_a_notice) {
    HousesInWorld hud;
    hud.select(Tile{150, 490});
    hud.click(hud.single<DemolishButton>());
    // The house goes while the question is on screen. Two frames later the selection is empty but
    // the dialog is still up, so Demolish has no tile to send and just closes it.
    hud.remove_house(150);
    hud.frames(2);
    EXPECT_TRUE(hud.one<DemolishConfirmRoot>()) << "the dialog stays";
    EXPECT_FALSE(hud.selected());
    hud.click("Demolish");
    EXPECT_TRUE(hud.sent.take(hud).empty());
    EXPECT_FALSE(hud.dialog_open());

    // Opened with nothing selected, it speaks of a house.
    hud.world().resource_mut<HudFlags>().demolish_open = true;
    hud.frames(2);
    EXPECT_TRUE(hud.shows("Demolish this house?"));

    hud.server.push(game::ServerMessage::DemolishHouseFail{"Not your house"});
    // The refusal travels over the connection, so the test runs frames until the line shows
    // instead of counting them.
    ASSERT_TRUE(hud.run_until([&] { return hud.shows("[SERVER]: Not your house"); }));
    const Entity line = hud.node_with_text("[SERVER]: Not your house");
    // The notice uses the private chat colour, which sets it apart from ordinary chat lines.
    EXPECT_EQ(hud.get<engine::ui::Text>(line).color, CHAT_PRIVATE_COLOR);
}

}  // namespace
}  // namespace client
