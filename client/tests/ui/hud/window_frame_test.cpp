/*
 * Tests the HUD's window frame inside a running client app: what a spawned window consists of, how
 * its title bar drags it, and what its close button changes. The tests spawn windows with
 * spawn_window, feed cursor and button input frame by frame, and read back layout and resources.
 * Dragging carries a drag from press to release, WindowPositions remembers a dragged place by
 * kind, and HudFlags says which windows are wanted. The window manager runs in the same app and
 * removes a window whose flag is off.
 */
#include "ui/hud/window_frame.h"

#include <gtest/gtest.h>

#include "common/hud_app.h"
#include "ui/hud/ui_hover.h"
#include "world/game_entity.h"

namespace client {
namespace {

using engine::Entity;
using testing::HudApp;

// The local player stands by the shared chest, the smith, a corpse and an own house, so the window manager
// closes no container for distance; opening a window sets its flag, so the manager keeps it.
struct WindowHud : HudApp {
    WindowHud() {
        enter_snapshot([](game::WorldSnapshot& s) {
            // The player is about 3.5 from the smith and the house tile at (160, 500), where 10 is
            // allowed, and about 0.7 from the corpse, where 6 is allowed.
            s.characters["ann:hero"].position = {162.5f, 502.5f};
            s.npcs["smith"] = game::NpcSnapshot{"smith", "Smith", 1, {160, 500}, 0, true};
            s.corpses[7] = game::CorpseSnapshot{7, game::MobKind::Goblin, "Goblin", {162, 502}, "", {}, 0};
            s.houses = {{160, 500, game::HouseKind::House, game::HouseFacing::South, "ann", "ann"}};
        });
        frames(2);  // the local actor stands
    }
    // Corpse 7 and the house at (160, 500) must match the constructor's snapshot, or the manager
    // clears the flag and the window goes. Flags set earlier stay set.
    void want(WindowKind kind) {
        HudFlags& f = world().resource_mut<HudFlags>();
        switch (kind) {
            case WindowKind::Inventory:
                f.inventory_open = true;
                break;
            case WindowKind::Player:
                f.player_open = true;
                break;
            case WindowKind::Vendor:
                f.vendor = "smith";
                break;
            case WindowKind::TradeChest:
                f.chest_open = true;
                break;
            case WindowKind::Corpse:
                f.corpse = 7u;
                break;
            case WindowKind::HouseChest:
                f.house_chest = std::pair(160, 500);
                break;
            case WindowKind::Admin:
                f.admin_open = true;
                break;
            case WindowKind::Tune:
                f.tune_open = true;
                break;
        }
    }
    // The flag goes up before the spawn, so the frame run here already finds the window wanted.
    // The place is the one the kind was last dragged to, else its default.
    Entity open(WindowKind kind, const char* title = "Inventory", float width = 260) {
        want(kind);
        const glm::vec2 at = window_position(world().resource<WindowPositions>(), kind);
        const Entity root = with_commands(
            [&](engine::Commands& c) { return spawn_window(c, kind, title, width, at.x, at.y); });
        frame();  // laid out
        return root;
    }
    // Both accessors rely on the child order of a spawned window: title bar, then content; within
    // the bar, title text, then close button.
    Entity title_bar(Entity window) { return children(window).at(0); }
    Entity close_button(Entity window) { return children(title_bar(window)).at(1); }
    glm::vec2 corner(Entity window) { return layout(window).position; }
    // Runs one frame with the cursor outside the game window. With button_down false the left
    // button is also released; with true its state is left as it was.
    void outside(bool button_down) {
        frame([&](engine::InputFrame& in) {
            in.cursor = engine::CursorState{glm::vec2(-5.0f), glm::vec2(-5.0f), false};
            if (!button_down) in.mouse_buttons.release(engine::MouseButton::Left);
        });
    }
};

TEST(WindowFrame, a_window_is_a_bordered_panel_with_title_close_button_and_empty_content) {
    WindowHud hud;
    const Entity root = hud.with_commands(
        [](engine::Commands& c) { return spawn_window(c, WindowKind::Inventory, "Inventory", 260, 60, 60); });
    // Checked before the flag is set and a frame runs, since the manager may fill an inventory
    // window from then on.
    EXPECT_TRUE(hud.children(hud.get<GameWindow>(root).content).empty()) << "its owner fills it";
    hud.want(WindowKind::Inventory);
    hud.frame();
    engine::World& w = hud.world();
    EXPECT_TRUE(w.get<GameEntity>(root) && w.get<BlocksClicks>(root) && w.get<engine::ui::Interaction>(root));
    const GameWindow& frame = hud.get<GameWindow>(root);
    EXPECT_EQ(frame.kind, WindowKind::Inventory);
    ASSERT_EQ(hud.children(root).size(), 2u);
    EXPECT_EQ(frame.content, hud.children(root)[1]);
    EXPECT_EQ(hud.get<DragHandle>(hud.title_bar(root)).window, root);
    EXPECT_EQ(hud.text_of(hud.children(hud.title_bar(root))[0]), "Inventory");
    EXPECT_EQ(hud.text_of(hud.close_button(root)), "x");
    EXPECT_EQ(hud.get<WindowCloseButton>(hud.close_button(root)).kind, WindowKind::Inventory);

    EXPECT_EQ(hud.corner(root), glm::vec2(60, 60)) << "the default place of its kind";
    EXPECT_EQ(hud.layout(root).size.x, 260);
    EXPECT_EQ(hud.layout(hud.title_bar(root)).size, glm::vec2(256, 28)) << "inside the 2 px border";
    EXPECT_EQ(hud.layout(hud.close_button(root)).size, glm::vec2(18, 18));
    // The bar spans 62 to 318; 8 px of padding leave 310 as the button's right edge, so its left
    // edge is at 292.
    const glm::vec2 close_at = hud.layout(hud.close_button(root)).position;
    EXPECT_EQ(close_at.x + 18, 60 + 2 + 256 - 8) << "pushed to the bar's right end, inside its padding";
}

TEST(WindowFrame, dragging_the_title_bar_moves_the_window_and_its_kind_reopens_there) {
    WindowHud hud;
    engine::World& w = hud.world();
    Entity inventory = hud.open(WindowKind::Inventory);
    // The bar lies at (62, 62), 256 by 28, so its centre is (190, 76) and the grab offset from the
    // window's corner is (130, 16). A move puts the corner at cursor minus offset: (390, 226)
    // gives (260, 210).
    const glm::vec2 grab = hud.centre(hud.title_bar(inventory));
    hud.press_at(grab);
    ASSERT_TRUE(w.resource<Dragging>().drag);
    EXPECT_EQ(w.resource<Dragging>().drag->grab, grab - glm::vec2(60, 60));
    hud.move_to(grab + glm::vec2(40, 10));
    hud.move_to(grab + glm::vec2(200, 150));
    hud.frame();  // laid out at the new place
    EXPECT_EQ(hud.corner(inventory), glm::vec2(260, 210));
    EXPECT_EQ(w.resource<WindowPositions>().by_kind.at(WindowKind::Inventory), glm::vec2(260, 210));
    hud.release();
    EXPECT_FALSE(w.resource<Dragging>().drag);
    // Were the drag still alive, the cursor back at the grab point would return the window to (60,
    // 60).
    hud.move_to(grab);
    hud.frame();
    EXPECT_EQ(hud.corner(inventory), glm::vec2(260, 210)) << "a released window stays";

    // Closed and opened again, also in a later stay in the world: where it was dragged to. Another kind
    // still opens at its own default place.
    hud.with_commands([&](engine::Commands& c) {
        c.entity(inventory).despawn();
        return 0;
    });
    hud.go(AppState::Characters);
    hud.go(AppState::Game);
    inventory = hud.open(WindowKind::Inventory);
    EXPECT_EQ(hud.corner(inventory), glm::vec2(260, 210));
    const Entity player = hud.open(WindowKind::Player, "Player", 340);
    EXPECT_EQ(hud.corner(player), glm::vec2(320, 60));
}

TEST(WindowFrame, a_release_outside_the_game_window_does_not_end_the_drag) {
    WindowHud hud;
    engine::World& w = hud.world();
    const Entity window = hud.open(WindowKind::TradeChest, "Trade Chest", 300);
    const glm::vec2 grab = hud.centre(hud.title_bar(window));
    hud.press_at(grab);
    hud.move_to(grab + glm::vec2(30, 0));
    // The first of these frames carries the release itself, the second only a button that is
    // already up; neither may end the drag.
    hud.outside(/*button_down=*/false);
    hud.outside(false);
    EXPECT_TRUE(w.resource<Dragging>().drag) << "released outside: still dragging";
    hud.frame();
    EXPECT_EQ(hud.corner(window), glm::vec2(650, 330)) << "and not moved while outside";
    // Back inside with the button up: the drag ends there, without a jump.
    hud.move_to(grab + glm::vec2(90, 40));
    EXPECT_FALSE(w.resource<Dragging>().drag);
    hud.frame();
    // Had the last move still been followed, the window would stand at (710, 370).
    EXPECT_EQ(hud.corner(window), glm::vec2(650, 330));
}

TEST(WindowFrame, a_window_despawned_during_its_drag_stays_dragged_until_the_release) {
    WindowHud hud;
    engine::World& w = hud.world();
    const Entity doomed = hud.open(WindowKind::Corpse, "Goblin", 300);
    const glm::vec2 grab = hud.centre(hud.title_bar(doomed));
    hud.press_at(grab);
    hud.with_commands([&](engine::Commands& c) {
        c.entity(doomed).despawn();
        return 0;
    });
    const Entity other = hud.open(WindowKind::Inventory);  // another window under the moving cursor
    hud.move_to(hud.centre(hud.title_bar(other)));
    hud.move_to(hud.centre(hud.title_bar(other)) + glm::vec2(50, 50));
    ASSERT_TRUE(w.resource<Dragging>().drag);
    // The drag keeps the entity pressed at the start, even once it is despawned, so a title bar
    // passing under the cursor cannot take it over.
    EXPECT_EQ(w.resource<Dragging>().drag->window, doomed);
    EXPECT_EQ(hud.corner(other), glm::vec2(60, 60)) << "nothing else moves";
    // The press alone records no place, and the later moves have no window left to place.
    EXPECT_FALSE(w.resource<WindowPositions>().by_kind.contains(WindowKind::Corpse));
    hud.release();
    EXPECT_FALSE(w.resource<Dragging>().drag);
}

TEST(WindowFrame, a_close_button_clears_only_its_own_windows_flag) {
    // Every window and the chat open; the full-window overlays (pause menu, password change, demolish
    // dialog) stay shut, as they keep the windows beneath from clicks.
    const HudFlags all{.vendor = "smith",
                       .corpse = 7u,
                       .house_chest = std::pair(160, 500),
                       .inventory_open = true,
                       .player_open = true,
                       .chest_open = true,
                       .chat_open = true,
                       .admin_open = true,
                       .tune_open = true};
    // Pairs each kind with the one change its close button may make.
    const std::pair<WindowKind, void (*)(HudFlags&)> kinds[] = {
        {WindowKind::Inventory, [](HudFlags& f) { f.inventory_open = false; }},
        {WindowKind::Player, [](HudFlags& f) { f.player_open = false; }},
        {WindowKind::Vendor, [](HudFlags& f) { f.vendor.reset(); }},
        {WindowKind::Admin, [](HudFlags& f) { f.admin_open = false; }},
        {WindowKind::TradeChest, [](HudFlags& f) { f.chest_open = false; }},
        {WindowKind::Corpse, [](HudFlags& f) { f.corpse.reset(); }},
        {WindowKind::HouseChest, [](HudFlags& f) { f.house_chest.reset(); }},
        {WindowKind::Tune, [](HudFlags& f) { f.tune_open = false; }},
    };
    WindowHud hud;
    for (const auto& [kind, closed] : kinds) {
        SCOPED_TRACE(static_cast<int>(kind));
        hud.world().resource_mut<HudFlags>() = all;
        const Entity window = hud.open(kind);
        hud.click(hud.close_button(window));
        // The expected flags are a full copy with one member cleared, so comparing the whole
        // struct also catches a button that touches another window's flag or the chat.
        HudFlags want = all;
        closed(want);
        EXPECT_EQ(hud.world().resource<HudFlags>(), want);
        hud.with_commands([&](engine::Commands& c) {
            c.entity(window).despawn();
            return 0;
        });
    }
}

}  // namespace
}  // namespace client
