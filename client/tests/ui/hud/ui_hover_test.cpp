/*
 * Sweeps the pointer over spots of a full HUD and compares the UiHovered flag with what is
 * expected there. The spots are computed from laid-out nodes, so the scene is built and run for
 * two frames before any geometry is read. Window parts, the player plate, buttons, the chat box
 * and the attack slot set the flag; the gather bar, an empty action slot and the open world leave
 * it false.
 */
#include "ui/hud/ui_hover.h"

#include <gtest/gtest.h>

#include "common/hud_app.h"
#include "ui/hud/action_bar.h"
#include "ui/hud/gather_bar.h"
#include "ui/hud/hud_nodes.h"
#include "ui/hud/plates.h"
#include "ui/hud/window_frame.h"

namespace client {
namespace {

using engine::Entity;

TEST(UiHover, click_swallowing_nodes_and_every_part_of_a_window_set_ui_hovered) {
    testing::HudApp hud;
    engine::World& w = hud.world();
    // A gathering started just now puts the gather bar on screen, which its spot needs in order to
    // prove that a visible bar does not count.
    w.resource_mut<GatherProgress>() = {std::chrono::steady_clock::now(), 161, 500, 30.0f};
    w.resource_mut<CurrentTarget>() = {game::TargetType::Node, "0,0"};  // no prop there: no target plate
    w.resource_mut<HudFlags>().inventory_open = true;                   // so the window manager keeps it
    const Entity window = hud.with_commands([](engine::Commands& c) {
        return spawn_window(c, WindowKind::Inventory, "Inventory", 260, 600, 300);
    });
    hud.frames(2);
    const Entity title = hud.children(window)[0];
    const Entity content = hud.get<GameWindow>(window).content;
    const Entity attack = hud.node<ActionbarAttack>();
    // Taken as a sibling of the attack slot, at index 3 under the same parent; at() throws if
    // there were fewer children.
    const Entity empty_slot = hud.children(*hud.parent(attack)).at(3);
    const engine::ui::ComputedNode frame = hud.layout(window);
    const engine::ui::ComputedNode gather = hud.layout(hud.node<GatherBar>());
    ASSERT_TRUE(hud.shown(hud.node<GatherBar>()));
    Entity round_button{};
    for (auto [e, role] : w.query<Entity, const CircleButton&>()) round_button = e;

    struct Spot {
        const char* what;
        glm::vec2 at;
        bool hovered;
    };
    // The border spot lies 1 px inside the left edge at half height, the last spot 2 px beyond
    // that edge, so together they bracket the window's rim.
    const Spot spots[] = {
        {"window title bar", hud.centre(title), true},
        {"window close button", hud.centre(hud.children(title)[1]), true},
        {"window content", hud.centre(content), true},
        {"window border", frame.position + glm::vec2(1, frame.size.y / 2), true},
        {"player plate", {30, 30}, true},
        {"round button", hud.centre(round_button), true},
        {"Tune button", hud.centre(hud.node<TuningOpenButton>()), true},
        {"chat box", hud.centre(hud.node<ChatBox>()), true},
        {"attack slot", hud.centre(attack), true},
        {"an empty action slot", hud.centre(empty_slot), false},
        {"the gather bar", gather.position + gather.size * 0.5f, false},
        {"the open world", {960, 400}, false},
        {"just outside the window", frame.position + glm::vec2(-2, 10), false},
    };
    for (const Spot& s : spots) {
        hud.move_to(s.at);
        EXPECT_EQ(w.resource<UiHovered>().value, s.hovered) << s.what;
    }
    // Pressed counts too, and leaving the node ends it.
    hud.press_at(hud.centre(content));
    EXPECT_TRUE(w.resource<UiHovered>().value);
    hud.release();
    hud.move_to({960, 400});
    EXPECT_FALSE(w.resource<UiHovered>().value);
}

}  // namespace
}  // namespace client
