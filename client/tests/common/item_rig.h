#pragma once
// The item windows' click, drop and right-click systems alone, over role nodes whose pointer states a
// test sets by hand, with a connection to the scripted server that records what they send.

#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/net_helpers.h"
#include "common/screen_app.h"
#include "engine/app/app.h"
#include "engine/input/button_input.h"
#include "engine/ui/components.h"
#include "test_server.h"
#include "ui/hud/drag_drop.h"
#include "ui/hud/right_click.h"

namespace client::testing {

inline std::optional<game::ItemStack> stack_of(const std::string& name, int32_t count) {
    auto made = game::ItemStack::new_(name, count);
    if (auto* s = std::get_if<game::ItemStack>(&made)) return *s;
    return game::ItemStack{name, count, 1, "Material"};  // a key the item table does not know
}

inline game::Inventory slots_of(std::initializer_list<std::pair<const char*, int32_t>> stacks, size_t size) {
    game::Inventory inv;
    for (const auto& [name, count] : stacks)
        inv.slots.push_back(*name ? stack_of(name, count) : std::optional<game::ItemStack>());
    inv.slots.resize(size);
    inv.size = size;
    return inv;
}

struct ItemRig {
    test_server::TestServer server;
    SentMessages sent{server};
    engine::App app;

    ItemRig() {
        engine::World& w = app.world();
        w.init_resource<HudFlags>();
        w.init_resource<HeldItem>();
        w.init_resource<PlayerData>();
        w.init_resource<WorldState>();
        w.init_resource<CorpseLootState>();
        w.init_resource<HouseChestState>();
        w.init_resource<PlacingDeed>();
        w.init_resource<NetClient>();
        w.init_resource<engine::ButtonInput<engine::KeyCode>>();
        w.init_resource<engine::ButtonInput<engine::MouseButton>>();
        EXPECT_TRUE(connect_to(w.resource_mut<NetClient>(), server));
        app.add_systems(engine::Schedule::Update, engine::system<slot_click_system>(),
                        engine::system<held_drop_system>(), engine::system<mouse_click_system>());
    }

    engine::World& world() { return app.world(); }
    HeldItem& held() { return world().resource_mut<HeldItem>(); }

    template <class... Cs>
    engine::Entity node(Cs... components) {
        return world().spawn(std::move(components)..., engine::ui::Interaction::None);
    }
    void set_state(engine::Entity e, engine::ui::Interaction state) {
        if (auto* now = world().get_mut<engine::ui::Interaction>(e)) *now = state;
    }
    // One frame, then the frame's input is over: states back to none, the buttons' edges cleared.
    void frame(std::initializer_list<engine::Entity> touched = {}) {
        app.update();
        for (engine::Entity e : touched) set_state(e, engine::ui::Interaction::None);
        world().resource_mut<engine::ButtonInput<engine::KeyCode>>().release_all();
        world().resource_mut<engine::ButtonInput<engine::KeyCode>>().clear();
        world().resource_mut<engine::ButtonInput<engine::MouseButton>>().clear();
        app.update();  // the reset states are seen as changes to none: nothing acts on them
    }
    void shift(bool held) {
        if (held)
            world().resource_mut<engine::ButtonInput<engine::KeyCode>>().press(engine::KeyCode::ShiftLeft);
    }
    // The left button goes down on the node.
    void left_press(engine::Entity e, bool with_shift = false) {
        shift(with_shift);
        world().resource_mut<engine::ButtonInput<engine::MouseButton>>().press(engine::MouseButton::Left);
        set_state(e, engine::ui::Interaction::Pressed);
        frame({e});
    }
    // The left button comes up over the node (or over nothing).
    void left_release(std::optional<engine::Entity> over, bool with_shift = false) {
        shift(with_shift);
        auto& mouse = world().resource_mut<engine::ButtonInput<engine::MouseButton>>();
        mouse.press(engine::MouseButton::Left);
        mouse.clear();
        mouse.release(engine::MouseButton::Left);
        if (over) set_state(*over, engine::ui::Interaction::Hovered);
        frame(over ? std::initializer_list<engine::Entity>{*over} : std::initializer_list<engine::Entity>{});
    }
    void right_click(engine::Entity e, bool with_shift = false,
                     engine::ui::Interaction state = engine::ui::Interaction::Hovered) {
        shift(with_shift);
        auto& mouse = world().resource_mut<engine::ButtonInput<engine::MouseButton>>();
        mouse.press(engine::MouseButton::Right);
        set_state(e, state);
        frame({e});
        world().resource_mut<engine::ButtonInput<engine::MouseButton>>().release(engine::MouseButton::Right);
    }
    std::vector<game::ClientMessage> take() { return sent.take(world().resource_mut<NetClient>()); }
};

}  // namespace client::testing
