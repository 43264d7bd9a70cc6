/*
 * Follows the tooltip panel and the icon of a held stack through a running HUD, frame by frame.
 * Tips opens an inventory with known, unknown and empty slots, and hover feeds a cursor position
 * and the Tab key into one frame. The panel then shows the text of the source under the cursor,
 * the icon follows the pointer as long as a stack is held, and a hold hides the panel. Both nodes
 * stay in place and change their display, inset and content, so the tests read their styles after
 * a frame.
 */
#include "ui/hud/tooltips.h"

#include <string>

#include <gtest/gtest.h>

#include "common/hud_app.h"
#include "common/item_rig.h"
#include "items/item_table.h"
#include "ui/hud/action_bar.h"
#include "ui/hud/window_frame.h"

namespace client {
namespace {

using engine::Entity;
using engine::ui::Display;
using engine::ui::px;

struct Tips : testing::HudApp {
    Tips() {
        PlayerData& player = world().resource_mut<PlayerData>();
        // Slot 0 is a known item, slot 1 a key the item table lacks, slot 2 a stack, and the slots
        // from 3 on are empty.
        player.inventory = testing::slots_of({{"Sword_04", 1}, {"Mystery", 1}, {"Bread", 3}}, 15);
        world().resource_mut<HudFlags>().inventory_open = true;
        frames(3);
    }
    Entity tile(size_t index) {
        for (auto [e, slot] : world().query<Entity, const InvSlot&>())
            if (slot.index == index) return e;
        // Falls back to a default entity if no tile has that index, so callers stay within the
        // fifteen slots.
        return {};
    }
    engine::ui::Node panel() { return style(node<TooltipRoot>()); }
    std::string text() { return get<engine::ui::Text>(node<TooltipBox>()).text; }
    void hover(glm::vec2 at, bool tab = false) {
        frame([&](engine::InputFrame& in) {
            in.cursor = engine::CursorState{at, at, true};
            // Tab is set either way, so a call without it also releases a Tab held by the call
            // before.
            if (tab)
                in.keys.press(engine::KeyCode::Tab);
            else
                in.keys.release(engine::KeyCode::Tab);
        });
    }
};

TEST(Tooltips, the_hovered_items_text_follows_the_cursor_above_the_windows) {
    Tips tips;
    // A point 3 and 4 px off the centre shows that the panel follows the cursor, 14 px to the
    // right and below, and not the tile.
    const glm::vec2 at = tips.centre(tips.tile(0)) + glm::vec2(3, 4);
    tips.hover(at);
    const game::ItemDef& sword = *game::item_by_name("Sword_04");
    EXPECT_EQ(tips.panel().display, Display::Flex);
    EXPECT_EQ(tips.panel().inset.left, px(at.x + 14));
    EXPECT_EQ(tips.panel().inset.top, px(at.y + 14));
    EXPECT_EQ(tips.text(), sword.full_tooltip(false));
    tips.hover(at, /*tab=*/true);
    EXPECT_EQ(tips.text(), sword.full_tooltip(true)) << "Tab adds the detail lines at once";
    // Without this the two comparisons above would also pass for an item that has no detail lines.
    EXPECT_NE(sword.full_tooltip(true), sword.full_tooltip(false));
    tips.hover(at);
    EXPECT_EQ(tips.text(), sword.full_tooltip(false)) << "and releasing it takes them away";

    // Drawn above every window: its own layer, over the windows' roots.
    EXPECT_GT(tips.get<engine::ui::GlobalZIndex>(tips.node<TooltipRoot>()).value, 0);
    EXPECT_TRUE(tips.world().get<engine::ui::PointerIgnored>(tips.node<TooltipRoot>()));

    tips.hover(tips.centre(tips.tile(1)));
    EXPECT_EQ(tips.panel().display, Display::None) << "an item the table does not know has no tooltip";
    tips.hover(tips.centre(tips.tile(3)));
    EXPECT_EQ(tips.panel().display, Display::None) << "an empty slot has none";
    tips.hover(tips.centre(tips.node<ActionbarAttack>()));
    EXPECT_EQ(tips.panel().display, Display::Flex);
    EXPECT_EQ(tips.text(), ATTACK_TOOLTIP) << "a fixed text source";
    // A default CursorState is how a frame says that the pointer is outside the window.
    tips.frame([](engine::InputFrame& in) { in.cursor = engine::CursorState{}; });
    EXPECT_EQ(tips.panel().display, Display::None) << "the cursor left the window";
    EXPECT_EQ(tips.text(), ATTACK_TOOLTIP) << "the text stays for next time";
}

TEST(Tooltips, extra_lines_are_appended) {
    const std::string plain = game::item_by_name("Bread")->full_tooltip(false);
    EXPECT_EQ(item_tooltip({"Bread", ""}, false), plain);
    EXPECT_EQ(item_tooltip({"Bread", "Cost : 5c"}, false), plain + "\nCost : 5c");
    // An unknown key yields nothing even when there is an extra line to show.
    EXPECT_FALSE(item_tooltip({"Mystery", "Cost : 5c"}, false));
}

TEST(Tooltips, a_drag_hides_the_tooltip_and_shows_the_held_icon_under_the_pointer) {
    Tips tips;
    const Entity icon = tips.node<HeldItemVisual>();
    const glm::vec2 bread = tips.centre(tips.tile(2));
    tips.hover(bread);
    EXPECT_EQ(tips.panel().display, Display::Flex);
    EXPECT_EQ(tips.style(icon).display, Display::None) << "nothing held";

    tips.press_at(bread);  // picks the bread up
    EXPECT_EQ(tips.panel().display, Display::None) << "hidden in the frame the stack is taken";
    EXPECT_EQ(tips.style(icon).display, Display::Flex);
    EXPECT_EQ(tips.style(icon).inset.left, px(bread.x + 6));
    EXPECT_EQ(tips.style(icon).inset.top, px(bread.y + 6));
    const auto image = tips.get<engine::ui::UiImage>(icon).image;
    // Images are compared by id, which works because loading the same path again answers the same
    // id.
    EXPECT_EQ(image.id(), tips.world()
                              .resource_mut<engine::AssetServer>()
                              .load<engine::Image>("textures/items/Bread.png")
                              .id());

    const glm::vec2 moved = bread + glm::vec2(30, -20);
    tips.move_to(moved);
    EXPECT_EQ(tips.style(icon).inset.left, px(moved.x + 6));
    tips.frame([](engine::InputFrame& in) { in.cursor = engine::CursorState{}; });
    EXPECT_EQ(tips.style(icon).inset.left, px(moved.x + 6)) << "frozen while the pointer is outside";

    // The release lands on the tile the bread came from. The icon goes in this very frame; the
    // tooltip is checked one frame later.
    tips.frame([&](engine::InputFrame& in) {
        in.cursor = engine::CursorState{bread, bread, true};
        in.mouse_buttons.release(engine::MouseButton::Left);
    });
    EXPECT_EQ(tips.style(icon).display, Display::None) << "dropped";
    tips.frame();
    EXPECT_EQ(tips.panel().display, Display::Flex) << "the pointer rests on a source again";
}

TEST(Tooltips, the_held_icon_is_loaded_again_only_for_another_item) {
    Tips tips;
    const Entity icon = tips.node<HeldItemVisual>();
    HeldItem& held = tips.world().resource_mut<HeldItem>();
    held = HeldItem{testing::stack_of("Bread", 1), HeldSource::Inventory};
    tips.frame();
    // Pure red serves as a mark: its green part is 0, and a newly set image brings green back to
    // 1, so the green value tells whether the icon was replaced.
    if (auto* shown = tips.world().get_mut<engine::ui::UiImage>(icon)) shown->color = {1, 0, 0, 1};  // a mark
    // A new hold of the same key without a free hand between (a split over a drag).
    tips.world().resource_mut<HeldItem>() = HeldItem{testing::stack_of("Bread", 3), HeldSource::Chest};
    tips.frame();
    tips.world().resource_mut<HeldItem>() = HeldItem{testing::stack_of("Bread", 2), HeldSource::Inventory};
    tips.frame();
    EXPECT_EQ(tips.get<engine::ui::UiImage>(icon).color.g, 0.0f) << "the same key: not loaded again";
    tips.world().resource_mut<HeldItem>() = HeldItem{testing::stack_of("Log_01", 2), HeldSource::Inventory};
    tips.frame();
    EXPECT_EQ(tips.get<engine::ui::UiImage>(icon).color.g, 1.0f) << "another key: a new image";
    tips.world().resource_mut<HeldItem>() = HeldItem{std::nullopt, HeldSource::Equipment};
    tips.frame();
    EXPECT_EQ(tips.style(icon).display, Display::None) << "a hold without a stack draws nothing";
    // The same key as the last icon shown, yet the hold without a stack in between made the HUD
    // forget it. The mark is set before the frame, so the reload in that frame has to wipe it.
    tips.world().resource_mut<HeldItem>() = HeldItem{testing::stack_of("Log_01", 2), HeldSource::Inventory};
    if (auto* shown = tips.world().get_mut<engine::ui::UiImage>(icon)) shown->color = {1, 0, 0, 1};
    tips.frame();
    EXPECT_EQ(tips.get<engine::ui::UiImage>(icon).color.g, 1.0f) << "a free hand forgets the shown key";
}

}  // namespace
}  // namespace client
