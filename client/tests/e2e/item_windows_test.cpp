// The item windows in the real client app, in a hidden window, against the scripted server, driven by
// synthetic mouse and keyboard events: a stack dragged, gear equipped by right click, a purchase, and a
// picture of every window (and of a tooltip and an item being dragged) in the gallery.
#include <algorithm>
#include <optional>
#include <string>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "dev/dev_switches.h"
#include "e2e/in_world.h"
#include "engine/assets/asset_server.h"
#include "engine/scene/scene_spawner.h"
#include "state/client_state.h"
#include "test_server.h"
#include "ui/hud/held_item.h"
#include "ui/hud/hud_nodes.h"
#include "ui/hud/hud_state.h"
#include "ui/hud/item_slots.h"
#include "ui/hud/paperdoll.h"
#include "ui/hud/vendor_window.h"
#include "ui/hud/window_frame.h"
#include "world/entity_id.h"

namespace client {
namespace {

using engine::Entity;
using game::ClientMessage;
using testing::WindowedClient;

// Within reach of the test server's corpse at (151.5, 501.5) and of the own house at (150, 490).
constexpr glm::vec2 BY_THE_CORPSE_AND_HOUSE{152.0f, 497.5f};

struct ItemsInWorld {
    test_server::TestServer server;
    WindowedClient client;

    ItemsInWorld() {
        engine::World& w = client.world();
        w.insert_resource(AutoLogin{server.address(), parse_autologin("ann:pw")});
        w.resource_mut<NetClient>().connect(server.address());
        EXPECT_TRUE(client.run_until([&] { return client.state() == AppState::Game; }));
        EXPECT_TRUE(client.run_until([&] {
            return w.resource<WorldState>().received && w.resource<PlayerData>().inventory.has_value() &&
                   where_i_stand();
        }));
    }
    engine::World& world() { return client.world(); }
    HudFlags& flags() { return world().resource_mut<HudFlags>(); }

    std::optional<Entity> window(WindowKind kind) { return testing::window_of(world(), kind); }
    bool wait_for_window(WindowKind kind) { return testing::wait_for_window(client, kind); }
    bool images_loaded() { return testing::images_loaded(world()); }
    template <class Role>
    Entity tile(size_t index) {
        return testing::tile<Role>(world(), index);
    }
    Entity equip_tile(game::EquipSlot slot) {
        for (auto [e, button] : world().query<Entity, const EquipSlotButton&>())
            if (button.slot == slot) return e;
        return {};
    }
    glm::vec2 centre(Entity e) { return testing::centre_of(world(), e); }
    std::string tooltip_item(Entity e) { return testing::tooltip_item(world(), e); }
    bool received(const ClientMessage& m) {
        const auto all = server.received();
        return std::find(all.begin(), all.end(), m) != all.end();
    }
    std::optional<glm::vec2> where_i_stand() { return testing::where_i_stand(client); }
    // Walks the character to within a step of `goal` as the movement keys would, and stops. Each leg goes
    // slower than the last, so a slow frame cannot carry the character far past the goal before the stop
    // reaches the server.
    bool walk_to(glm::vec2 goal) {
        constexpr float NEAR_ENOUGH = 1.5f;  // the corpse and the house stay well within reach
        auto& net = world().resource_mut<NetClient>();
        for (const float pace : {1.0f, 0.3f, 0.1f, 0.1f}) {
            const auto at = where_i_stand();
            if (!at) return false;
            if (glm::distance(*at, goal) < NEAR_ENOUGH) return true;
            const glm::vec2 way = glm::normalize(goal - *at);
            net.send(ClientMessage::Move{{way.x * pace, way.y * pace}});
            const bool there = client.run_until([&] {
                const auto now = where_i_stand();
                return now && glm::dot(*now - goal, way) > -0.5f;
            });
            net.send(ClientMessage::Move{{0.0f, 0.0f}});
            client.frames(5);
            if (!there) return false;
        }
        const auto at = where_i_stand();
        return at && glm::distance(*at, goal) < NEAR_ENOUGH;
    }
    void close_all() {
        flags() = HudFlags{};
        client.frames(3);
    }

    // Saves the next drawn frame into the gallery and reads it back.
    engine::Image shoot(const std::string& name) {
        client.frames(3);
        const auto path = testing::gallery_path("windows", name);
        std::filesystem::remove(path);
        world().resource_mut<engine::ScreenshotRequests>().paths.push_back(path);
        client.frame();
        return testing::read_picture(path);
    }
    // A laid-out box in the picture holds more than one flat colour: something is drawn there.
    void expect_drawn(const engine::Image& image, Entity e, const char* what, size_t at_least = 8) {
        ASSERT_EQ(image.width, 1920u) << what;
        const auto* box = world().get<engine::ui::ComputedNode>(e);
        ASSERT_TRUE(box) << what;
        EXPECT_GE(testing::colours_in(world(), image, e), at_least)
            << what << " at " << box->position.x << "," << box->position.y;
        // The window's frame colour on its left border, halfway down.
        if (world().get<GameWindow>(e)) {
            const testing::ScreenPicture picture{image.data, {image.width, image.height}};
            const testing::Rgb border = picture.at(
                {static_cast<int>(box->position.x), static_cast<int>(box->position.y + box->size.y / 2)});
            EXPECT_TRUE(testing::colour_near(border, {89, 97, 107}, 3)) << what << " border";
        }
    }
    void picture_of(WindowKind kind, const std::string& name) {
        ASSERT_TRUE(wait_for_window(kind)) << name;
        const engine::Image image = shoot(name);
        expect_drawn(image, *window(kind), name.c_str());
    }
};

TEST(ItemWindows, drag_equip_and_buy_against_the_server) {
    ItemsInWorld game;
    engine::World& w = game.world();

    // I opens the inventory: bread in the first slot, nothing in the second.
    game.client.key(SDLK_i, "i");
    ASSERT_TRUE(game.wait_for_window(WindowKind::Inventory));
    EXPECT_EQ(game.tooltip_item(game.tile<InvSlot>(0)), "Bread");
    EXPECT_EQ(game.tooltip_item(game.tile<InvSlot>(1)), "");

    // Drag the stack onto the empty slot: one request, and the window shows the server's answer.
    game.client.drag(game.centre(game.tile<InvSlot>(0)), game.centre(game.tile<InvSlot>(1)));
    ASSERT_TRUE(game.client.run_until([&] { return game.tooltip_item(game.tile<InvSlot>(1)) == "Bread"; }));
    EXPECT_EQ(game.tooltip_item(game.tile<InvSlot>(0)), "");
    EXPECT_TRUE(game.received(ClientMessage::InventoryMove{0, 1, 3}));

    // Right click on the staff: equipped; the sword comes back into the bag.
    ASSERT_EQ(game.tooltip_item(game.tile<InvSlot>(3)), "Staff_04");
    game.client.right_click_at(game.centre(game.tile<InvSlot>(3)));
    ASSERT_TRUE(game.client.run_until([&] {
        return w.resource<PlayerData>().equipment.at("MainHand") == "Staff_04" && game.images_loaded();
    }));
    EXPECT_TRUE(game.received(ClientMessage::EquipItem{3, ""}));
    game.client.key(SDLK_e, "e");
    ASSERT_TRUE(game.wait_for_window(WindowKind::Player));
    EXPECT_EQ(game.tooltip_item(game.equip_tile(game::EquipSlot::MainHand)), "Staff_04");
    const Entity off_hand = game.equip_tile(game::EquipSlot::OffHand);
    EXPECT_EQ(game.tooltip_item(off_hand), "Staff_04") << "the two-handed staff, mirrored";
    const auto* mirrored = w.get<engine::Children>(off_hand);
    ASSERT_TRUE(mirrored);
    const auto* dimmed = w.get<engine::ui::UiImage>(mirrored->list.at(0));
    ASSERT_TRUE(dimmed);
    EXPECT_EQ(dimmed->color.a, 0.35f);
    ASSERT_TRUE(game.client.run_until([&] { return game.tooltip_item(game.tile<InvSlot>(0)) == "Sword_04"; }))
        << "the inventory window changed with the same answer: the sword in the first free slot";
    EXPECT_EQ(game.tooltip_item(game.tile<InvSlot>(3)), "");

    // At the smith's (what a click on him does), a press on the bread offer buys one.
    game.flags().vendor = "smith";
    w.resource_mut<VendorUi>().tab = VendorTab::Buy;
    w.resource_mut<NetClient>().send(ClientMessage::OpenVendor{"smith"});
    ASSERT_TRUE(
        game.client.run_until([&] { return testing::vendor_offer(w, "Bread") && game.images_loaded(); }));
    const int64_t purse = w.resource<PlayerData>().coins;
    game.client.click(*testing::vendor_offer(w, "Bread"));
    ASSERT_TRUE(game.client.run_until([&] { return w.resource<PlayerData>().coins == purse - 5; }));
    EXPECT_TRUE(game.received(ClientMessage::BuyItem{"smith", "Bread", 1}));
    ASSERT_TRUE(game.client.run_until([&] {
        const Entity tile = game.tile<InvSlot>(1);
        const auto* kids = w.get<engine::Children>(tile);
        return kids && kids->size() == 2 && testing::caption_of(w, tile) == "4";
    })) << "the bought bread joined the stack in the open inventory";
}

TEST(ItemWindows, pictures_of_every_window_a_tooltip_and_a_drag) {
    ItemsInWorld game;
    engine::World& w = game.world();

    game.flags().inventory_open = true;
    game.picture_of(WindowKind::Inventory, "inventory.png");
    game.close_all();

    game.flags().player_open = true;
    ASSERT_TRUE(game.client.run_until([&] {
        const auto hero = w.resource<PaperdollStage>().hero;
        return hero && w.get<engine::SceneInstance>(*hero);
    })) << "the paper doll's hero stands";
    game.picture_of(WindowKind::Player, "player.png");
    const engine::Image player = game.shoot("player.png");
    game.expect_drawn(player, testing::single_with<PaperdollImage>(w), "the paper doll");
    game.close_all();

    game.flags().vendor = "smith";
    w.resource_mut<VendorUi>().tab = VendorTab::Buy;
    w.resource_mut<NetClient>().send(ClientMessage::OpenVendor{"smith"});
    ASSERT_TRUE(game.client.run_until([&] { return w.query<const VendorItemButton&>().count() > 0; }));
    game.picture_of(WindowKind::Vendor, "vendor_buy.png");
    // Something sold first, so the Sell tab has a buy-back offer.
    w.resource_mut<NetClient>().send(ClientMessage::SellItem{"smith", 6});
    ASSERT_TRUE(game.client.run_until([&] { return !w.resource<VendorShop>().buyback.empty(); }));
    Entity sell_tab{};
    for (auto [e, tab] : w.query<Entity, const VendorTabButton&>())
        if (tab.tab == VendorTab::Sell) sell_tab = e;
    game.client.click(sell_tab);
    ASSERT_TRUE(game.client.run_until([&] { return w.query<const SellPane&>().count() == 1; }));
    game.picture_of(WindowKind::Vendor, "vendor_sell.png");
    game.close_all();

    game.flags().chest_open = true;
    game.picture_of(WindowKind::TradeChest, "trade_chest.png");
    game.close_all();

    // By the corpse and the own house.
    ASSERT_TRUE(game.walk_to(BY_THE_CORPSE_AND_HOUSE));
    w.resource_mut<NetClient>().send(ClientMessage::LootCorpse{7});
    game.client.frames(30);
    game.picture_of(WindowKind::Corpse, "corpse.png");
    game.close_all();

    w.resource_mut<NetClient>().send(ClientMessage::OpenHouseChest{150, 490});
    game.picture_of(WindowKind::HouseChest, "house_chest.png");
    game.close_all();

    // A tooltip over the inventory, then the bread being dragged.
    game.flags().inventory_open = true;
    ASSERT_TRUE(game.wait_for_window(WindowKind::Inventory));
    const glm::vec2 bread = game.centre(game.tile<InvSlot>(0));
    game.client.move_mouse(bread);
    const engine::Image tip = game.shoot("tooltip.png");
    const Entity tooltip = testing::single_with<TooltipRoot>(w);
    const auto* tooltip_node = w.get<engine::ui::Node>(tooltip);
    ASSERT_TRUE(tooltip_node);
    EXPECT_EQ(tooltip_node->display, engine::ui::Display::Flex);
    game.expect_drawn(tip, tooltip, "tooltip");

    game.client.mouse_button(bread, SDL_BUTTON_LEFT, true);
    game.client.move_mouse(bread + glm::vec2(140, 90));
    ASSERT_EQ(w.resource<HeldItem>().source, HeldSource::Inventory);
    ASSERT_TRUE(game.client.run_until([&] { return game.images_loaded(); }));
    const engine::Image drag = game.shoot("dragging.png");
    game.expect_drawn(drag, testing::single_with<HeldItemVisual>(w), "the held bread", 4);
    game.client.mouse_button(bread + glm::vec2(140, 90), SDL_BUTTON_LEFT, false);
    EXPECT_EQ(w.resource<HeldItem>().source, HeldSource::None);
}

}  // namespace
}  // namespace client
