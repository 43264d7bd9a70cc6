/*
 * Checks the HUD tree as a whole: what is built on entering the world, where it sits on a 1920 by
 * 1080 screen, and what is shown or hidden before any snapshot arrives. Further tests cover the
 * administrator's button and the icon loading. The last test fills the HUD's resources with
 * unusual values, leaves for the character list and compares which were reset and which survived.
 * Nodes are found by their marker components, so the tests depend on markers and layout rather
 * than on entity numbers.
 */
#include "ui/hud/hud_setup.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "common/hud_app.h"
#include "ui/hud/action_bar.h"
#include "ui/hud/fps_mode.h"
#include "ui/hud/gather_bar.h"
#include "ui/hud/plates.h"
#include "ui/hud/ui_hover.h"
#include "ui/hud/vendor_ui.h"
#include "ui/hud/window_frame.h"
#include "world/game_entity.h"

namespace client {
namespace {

using engine::Entity;
using engine::ui::ComputedNode;
using testing::HudApp;

// The marker a child of the HUD root carries, or of its first child for the rows that only place
// their content.
std::string role_of(engine::World& w, Entity e) {
    // Names the first marker found on a node, or returns an empty string. The player plate is the
    // exception: its marker sits on the first child, so the lookup goes one level down, or stays
    // on the node when there are no children.
    const auto has = [&](Entity x) -> std::string {
        if (w.get<PlayerPlateText>(testing::children_of(w, x).empty() ? x : testing::children_of(w, x)[0]))
            return "player plate";
        if (w.get<TargetPlate>(x)) return "target plate";
        if (w.get<ChatBox>(x)) return "chat box";
        if (w.get<HeldItemVisual>(x)) return "held item";
        if (w.get<ChatBar>(x)) return "chat bar";
        if (w.get<CircleButton>(x)) return "round buttons";
        if (w.get<FpsText>(x)) return "fps text";
        if (w.get<TuningOpenButton>(x)) return "tool buttons";
        if (w.get<GatherBar>(x)) return "gather bar";
        if (w.get<ActionbarAttack>(x)) return "action bar";
        if (w.get<TooltipRoot>(x)) return "tooltip";
        return {};
    };
    // The node's own marker wins; then its first child is asked. "?" means a node without children
    // and without a marker, while an empty string means that the child was unknown too.
    if (std::string role = has(e); !role.empty()) return role;
    const auto children = testing::children_of(w, e);
    return children.empty() ? "?" : has(children[0]);
}

TEST(HudSetup, entering_the_world_builds_the_whole_hud) {
    HudApp hud;
    engine::World& w = hud.world();

    const Entity layer = hud.node<WorldLabelLayer>();
    // Carries GameEntity like the root, and ignores the pointer although it covers the full
    // screen; otherwise it could take hovers and clicks meant for the world.
    EXPECT_TRUE(w.get<GameEntity>(layer) && w.get<engine::ui::PointerIgnored>(layer));
    EXPECT_EQ(w.get<engine::ui::GlobalZIndex>(layer)->value, -10) << "below the rest of the HUD";
    EXPECT_EQ(hud.layout(layer).size, glm::vec2(1920, 1080));

    const Entity root = hud.node<HudRoot>();
    EXPECT_TRUE(w.get<GameEntity>(root));
    std::vector<std::string> roles;
    for (Entity c : hud.children(root)) roles.push_back(role_of(w, c));
    // Comparing the whole list fixes the child order and also catches an added or missing node.
    EXPECT_EQ(roles, (std::vector<std::string>{"player plate", "target plate", "chat box", "held item",
                                               "chat bar", "round buttons", "fps text", "tool buttons",
                                               "gather bar", "action bar", "tooltip"}));

    // What a player sees before any snapshot: the player plate (full health, no experience), the chat
    // log, the round buttons and "Tune"; the rest waits hidden for its systems.
    struct Placed {
        const char* what;
        Entity node;
        glm::vec2 position, size;
    };
    const auto round = w.query<Entity, const CircleButton&>();
    std::vector<Entity> round_buttons;
    for (auto [e, role] : round) round_buttons.push_back(e);
    // Stops before the table below indexes both. It expects the backpack first, in the order the
    // query yields them.
    ASSERT_EQ(round_buttons.size(), 2u);
    // The marker is on the text, so the plate itself is its parent.
    const Entity plate = *hud.parent(hud.node<PlayerPlateText>());
    // Positions are written as screen size minus margins. The backpack starts at x = 1798 and the
    // chest button at 1856, which leaves 10 px between two buttons of 48. The attack slot starts
    // at x = 848, the left edge of a centred bar 224 wide.
    const Placed placed[] = {
        {"player plate", plate, {12, 12}, {220, 70}},
        {"chat box", hud.node<ChatBox>(), {12, 1080 - 54 - 220}, {428, 220}},
        {"chat log", hud.node<ChatLogText>(), {12, 1080 - 54 - 220}, {420, 220}},
        {"backpack", round_buttons[0], {1920 - 16 - 106, 1080 - 16 - 48}, {48, 48}},
        {"chest button", round_buttons[1], {1920 - 16 - 48, 1080 - 16 - 48}, {48, 48}},
        {"attack slot", hud.node<ActionbarAttack>(), {(1920 - 224) / 2, 1080 - 6 - 40}, {40, 40}},
    };
    for (const Placed& p : placed) {
        EXPECT_TRUE(hud.shown(p.node)) << p.what;
        EXPECT_EQ(hud.layout(p.node).position, p.position) << p.what;
        EXPECT_EQ(hud.layout(p.node).size, p.size) << p.what;
    }
    // The plate is 220 wide, so a full bar leaves 16 px of it for the sides.
    EXPECT_EQ(hud.layout(hud.node<PlayerHpBar>()).size.x, 204) << "full health across the plate";
    EXPECT_EQ(hud.layout(hud.node<PlayerXpBar>()).size.x, 0) << "no experience yet";
    EXPECT_EQ(hud.text_of(hud.node<PlayerPlateText>()), "");
    EXPECT_TRUE(hud.shown(hud.node<TuningOpenButton>()));
    // These nodes exist from the start and are merely hidden, so their systems can show them
    // without building anything.
    for (Entity hidden : {hud.node<TargetPlate>(), hud.node<ChatBar>(), hud.node<ChatScrollTrack>(),
                          hud.node<GatherBar>(), hud.node<BuffIconBread>(), hud.node<BuffIconCampfire>(),
                          hud.node<HeldItemVisual>(), hud.node<TooltipRoot>(), hud.node<AdminOpenButton>()})
        EXPECT_FALSE(hud.shown(hidden)) << testing::caption_of(w, hidden);
    // The placeholder is already in the text node although the chat bar is hidden; the field's own
    // copy is checked below.
    EXPECT_EQ(hud.text_of(hud.node<ChatInputText>()), "Say something...");
    const TextField& chat = hud.get<TextField>(hud.node<ChatBar>());
    EXPECT_EQ(chat.max_len, 120u);
    EXPECT_EQ(chat.placeholder, "Say something...");
    EXPECT_EQ(w.get<engine::ui::GlobalZIndex>(hud.node<TooltipRoot>())->value, 50);
    EXPECT_TRUE(w.get<engine::ui::PointerIgnored>(hud.node<TooltipRoot>()));

    // The action bar: five slots, only the first a button with its tooltip.
    const Entity bar = *hud.parent(hud.node<ActionbarAttack>());
    // Fatal, so the loop below cannot pass on an empty or incomplete bar.
    ASSERT_EQ(hud.children(bar).size(), 5u);
    for (Entity slot : hud.children(bar)) EXPECT_EQ(hud.layout(slot).size, glm::vec2(40, 40));
    EXPECT_EQ(hud.get<TooltipText>(hud.node<ActionbarAttack>()).text, "Auto Attack  [1]");
    // The extra parentheses keep the comma between the template arguments from splitting the
    // macro's arguments.
    EXPECT_EQ((hud.count<engine::With<ActionbarAttack>, engine::With<BlocksClicks>>()), 1u);
}

TEST(HudSetup, the_admin_button_takes_its_place_for_administrators_only) {
    for (const bool admin : {false, true}) {
        HudApp hud;
        // Set after the HUD was built, so the button has to follow the session while running and
        // not just at setup.
        hud.session().is_admin = admin;
        hud.frames(2);
        const Entity tune = hud.node<TuningOpenButton>();
        const Entity admin_button = hud.node<AdminOpenButton>();
        EXPECT_EQ(hud.shown(admin_button), admin);
        // Whichever button is last must end at x = 1904. For other players that is Tune, which
        // proves that the hidden admin button takes up no space.
        const ComputedNode last = hud.layout(admin ? admin_button : tune);
        EXPECT_EQ(last.position.x + last.size.x, 1920 - 16)
            << "the row ends 16 px from the right, admin " << admin;
        EXPECT_EQ(hud.caption(admin_button), "Admin");
    }
}

TEST(HudSetup, icon_paths_are_loaded_once_into_their_nodes) {
    HudApp hud;
    engine::World& w = hud.world();
    // Keeps path and handle of each icon node in query order for the comparison after more frames.
    std::vector<std::pair<std::string, engine::Handle<engine::Image>>> first;
    for (auto [path, image] : w.query<const IconPath&, const engine::ui::UiImage&>())
        first.emplace_back(path.path, image.image);
    ASSERT_EQ(first.size(), 4u);
    // A handle is valid as soon as the load was requested, even when the file turns out to be
    // missing.
    for (const auto& [path, image] : first) EXPECT_TRUE(image.is_valid()) << path;
    std::vector<std::string> paths;
    for (const auto& [path, image] : first) paths.push_back(path);
    EXPECT_THAT(paths,
                ::testing::UnorderedElementsAre("textures/items/Bread.png", "textures/items/Campfire.png",
                                                "textures/gui/BackPack.png", "textures/gui/Chest.png"));
    // This asset folder has none of them: the loads fail and are not asked again.
    hud.frames(5);
    // Walks the same query again and relies on an unchanged order. A repeated load would show up
    // as a different handle.
    size_t i = 0;
    for (auto [path, image] : w.query<const IconPath&, const engine::ui::UiImage&>())
        EXPECT_EQ(image.image, first[i++].second) << path.path;
}

// Each resource gets a value unlike its default first, so a reset and a survival can be told apart
// afterwards.
TEST(HudSetup, leaving_resets_exactly_the_stay_and_keeps_what_the_player_arranged) {
    HudApp hud;
    engine::World& w = hud.world();
    // Kept to prove later that the second stay has a new root and not this one.
    const Entity first_root = hud.node<HudRoot>();
    w.resource_mut<HudFlags>() = {
        .vendor = "smith", .inventory_open = true, .chat_open = true, .admin_open = true};
    w.resource_mut<AdminState>() = {2, 2};
    w.resource_mut<HeldItem>() = {game::ItemStack{"Bread", 2, 20, "Food"}, HeldSource::Inventory,
                                  game::EquipSlot::MainHand, 3};
    // The entity is arbitrary; what counts is that the map is empty later, since its labels go
    // away with the layer.
    w.resource_mut<WorldLabels>().labels[EntityId{EntityId::Mob{1}}] = first_root;
    w.resource_mut<ChatLog>().lines = {{"Guide", "hi", 1}};
    w.resource_mut<ChatExtras>().lines = {{"[SERVER]", "note", 2}};
    w.resource_mut<CurrentTarget>() = {game::TargetType::Mob, "1"};
    w.resource_mut<KeyboardCaptured>().value = true;
    // Points into the tree that is about to be despawned, so keeping it would leave the focus on a
    // dead entity.
    w.resource_mut<TextFocus>().entity = hud.node<ChatBar>();
    // What outlives the stay.
    w.resource_mut<VendorUi>() = {
        .built_npc = "smith", .built_shop_rev = 4, .tab = VendorTab::Sell, .built_tab = 1};
    // Window positions are keyed by kind, not by entity, so they stay meaningful when the windows
    // are built anew.
    w.resource_mut<WindowPositions>().by_kind[WindowKind::Player] = {400, 300};
    w.resource_mut<Dragging>().drag = Dragging::Drag{first_root, {5, 6}};
    w.resource_mut<ChatPinned>().value = false;
    w.resource_mut<FpsMode>().value = 2;
    w.resource_mut<UiHovered>().value = true;

    // Leaving the game state triggers the cleanup; both trees have to be gone, not just hidden.
    hud.go(AppState::Characters);
    EXPECT_EQ(hud.count<engine::With<HudRoot>>(), 0u);
    EXPECT_EQ(hud.count<engine::With<WorldLabelLayer>>(), 0u);
    EXPECT_EQ(w.resource<HudFlags>(), HudFlags{});
    EXPECT_EQ(w.resource<AdminState>().tab, 0);
    // The built marker returns to its own "nothing" constant and not to 0, since 0 is the tab it
    // resets to and could pass for one already built.
    EXPECT_EQ(w.resource<AdminState>().built, ADMIN_NOTHING_BUILT);
    EXPECT_EQ(w.resource<HeldItem>().source, HeldSource::None);
    EXPECT_FALSE(w.resource<HeldItem>().stack);
    EXPECT_TRUE(w.resource<WorldLabels>().labels.empty());
    EXPECT_TRUE(w.resource<ChatLog>().lines.empty());
    EXPECT_TRUE(w.resource<ChatExtras>().lines.empty());
    EXPECT_EQ(w.resource<CurrentTarget>().target_type, game::TargetType::None);
    EXPECT_EQ(w.resource<CurrentTarget>().target_id, "");
    EXPECT_FALSE(w.resource<KeyboardCaptured>().value);
    EXPECT_FALSE(w.resource<TextFocus>().entity);

    const VendorUi& vendor = w.resource<VendorUi>();
    EXPECT_EQ(vendor.tab, VendorTab::Sell);
    EXPECT_EQ(vendor.built_npc, "smith");
    EXPECT_EQ(vendor.built_shop_rev, 4u);
    EXPECT_EQ(w.resource<WindowPositions>().by_kind.at(WindowKind::Player), glm::vec2(400, 300));
    // Fatal, because the next line dereferences the optional.
    ASSERT_TRUE(w.resource<Dragging>().drag);
    EXPECT_EQ(w.resource<Dragging>().drag->grab, glm::vec2(5, 6));
    EXPECT_FALSE(w.resource<ChatPinned>().value);
    EXPECT_EQ(w.resource<FpsMode>().value, 2);
    EXPECT_TRUE(w.resource<UiHovered>().value);

    // The next stay builds a fresh tree.
    hud.go(AppState::Game);
    const Entity second_root = hud.node<HudRoot>();
    // The old root must not be reused. The checks after it make sure that entering again starts
    // with closed windows, a free keyboard and a hidden chat bar.
    EXPECT_NE(second_root, first_root);
    EXPECT_EQ(w.resource<HudFlags>(), HudFlags{});
    EXPECT_FALSE(w.resource<KeyboardCaptured>().value);
    EXPECT_FALSE(hud.shown(hud.node<ChatBar>()));
}

}  // namespace
}  // namespace client
