/*
 * Tests the attack slot of the action bar in a running HUD: its icon follows the main-hand item in
 * PlayerData, and pressing it sends AttackTarget to a test server. The icon must also be right
 * after leaving the game state and coming back.
 */
#include "ui/hud/action_bar.h"

#include <gtest/gtest.h>

#include "common/hud_app.h"
#include "proto/client_message.h"
#include "test_server.h"
#include "ui/widgets/item_icon.h"

namespace client {
namespace {

using engine::Entity;
using testing::HudApp;

// Compares image handles rather than pixels, which relies on the asset server giving equal handles
// for the same path.
bool shows_icon(HudApp& hud, std::string_view icon) {
    const auto& image = hud.get<engine::ui::UiImage>(hud.node<ActionbarIcon>()).image;
    return image == hud.world().resource_mut<engine::AssetServer>().load<engine::Image>(item_icon_path(icon));
}

TEST(ActionBar, the_attack_slot_shows_the_main_hand_weapon_or_the_fist) {
    HudApp hud;
    EXPECT_TRUE(shows_icon(hud, "Fist01")) << "as built";
    struct Case {
        game::EquipmentMap equipment;
        const char* icon;
    };
    // Only the main hand counts: a dagger in the off hand still shows the fist, as does an item
    // that the table does not know.
    const Case cases[] = {
        {{{"MainHand", "Sword_04"}}, "sword_04"},
        {{{"MainHand", "Staff_08"}, {"Head", "Plate_Head_04"}}, "staff_08"},
        {{{"MainHand", "Sword_99"}}, "Fist01"},  // not in the item table
        {{{"OffHand", "Dagger_04"}}, "Fist01"},
        {{{"MainHand", "Dagger_12"}}, "dagger_12"},
        {{}, "Fist01"},
    };
    // All cases share one HUD, so going from staff_08 to the unknown sword also shows that an old
    // weapon icon is replaced by the fist.
    for (const Case& c : cases) {
        hud.world().resource_mut<PlayerData>().equipment = c.equipment;
        hud.frame();
        EXPECT_TRUE(shows_icon(hud, c.icon)) << c.icon;
    }
}

TEST(ActionBar, back_in_the_world_the_weapon_shows_at_once_though_the_player_data_did_not_change) {
    HudApp hud;
    hud.world().resource_mut<PlayerData>().equipment = {{"MainHand", "Sword_04"}};
    hud.frame();
    ASSERT_TRUE(shows_icon(hud, "sword_04"));
    hud.go(AppState::Settings);  // as from the pause menu, and back
    hud.go(AppState::Game);
    // No extra frame is run after the state change, so the icon has to be right by the time go()
    // returns.
    EXPECT_TRUE(shows_icon(hud, "sword_04"));
    hud.go(AppState::Characters);
    hud.go(AppState::Game);
    hud.frames(3);
    EXPECT_TRUE(shows_icon(hud, "sword_04"));
}

TEST(ActionBar, each_press_of_the_attack_slot_asks_for_one_attack) {
    test_server::TestServer server;
    HudApp hud;
    testing::connect(hud, server);
    testing::SentMessages sent{server};
    const Entity attack = hud.node<ActionbarAttack>();
    const std::vector<game::ClientMessage> one_attack{game::ClientMessage::AttackTarget{}};

    hud.press_at(hud.centre(attack));
    // The button stays down for five frames, yet one attack is expected: the press counts, not the
    // time held.
    hud.frames(5);  // held down
    hud.release();
    EXPECT_EQ(sent.take(hud), one_attack);
    hud.click(attack);
    // take() hands over what arrived since the last call, so this is the click's own attack and
    // not the earlier one.
    EXPECT_EQ(sent.take(hud), one_attack);

    // The other slots are found as children of the attack slot's parent, so slots added there
    // later are covered too.
    for (Entity slot : hud.children(*hud.parent(attack))) {
        if (slot != attack) hud.click(slot);
    }
    EXPECT_TRUE(sent.take(hud).empty()) << "the empty slots do nothing";
}

}  // namespace
}  // namespace client
