/*
 * Builds the HUD's node tree on entering the world, resets the matching resources on leaving, and
 * loads icons for nodes that name a path. Each spawn helper adds one branch under the root and
 * tags its nodes with marker components, by which other systems find them later. Most content
 * starts as a placeholder: empty texts, hidden panels, bars at a fixed width. Images are mostly
 * left as paths too, which apply_icon_paths turns into handles on a later pass.
 */
#include "ui/hud/hud_setup.h"

#include <string>
#include <utility>

#include "ui/hud/action_bar.h"
#include "ui/hud/gather_bar.h"
#include "ui/hud/plates.h"
#include "ui/hud/ui_hover.h"
#include "ui/widgets/item_icon.h"
#include "ui/widgets/text_field.h"
#include "ui/widgets/theme.h"
#include "world/game_entity.h"

namespace client {

using namespace engine::ui;

namespace {

// Components run red, green, blue, alpha, each from 0 to 1; the bar colours are opaque, while the
// chat log and tooltip backgrounds let some of the world through.
constexpr Color HP_TRACK{0.20f, 0.08f, 0.08f, 1.0f};
constexpr Color HP_FILL{0.75f, 0.20f, 0.20f, 1.0f};
constexpr Color XP_TRACK{0.20f, 0.10f, 0.30f, 1.0f};
constexpr Color XP_FILL{0.60f, 0.20f, 0.90f, 1.0f};
constexpr Color BUFF_TEXT{0.20f, 0.90f, 0.20f, 1.0f};
constexpr Color CHAT_LOG_BG{0.05f, 0.05f, 0.08f, 0.55f};
constexpr Color GATHER_FILL{0.55f, 0.42f, 0.20f, 1.0f};
constexpr Color TOOLTIP_BG{0.04f, 0.04f, 0.08f, 0.95f};
constexpr TextShadow HUD_TEXT_SHADOW{{1.5f, 1.5f}, {0.15f, 0.15f, 0.18f, 0.9f}};
// The HUD root has no global z index of its own, so a negative layer puts the name labels beneath
// it, and a positive one lifts the held item and the tooltip above the panels.
constexpr int LABEL_LAYER_Z = -10;
constexpr int TOP_LAYER_Z = 50;
constexpr const char* CHAT_PLACEHOLDER = "Say something...";
constexpr size_t CHAT_MAX_LEN = 120;

// The text starts empty; only its size and colour are settled here.
Text hud_text(float size, Color color = theme::text()) {
    return Text{.text = {}, .font_size = size, .color = color};
}

BorderRadius rounded(float radius) {
    return BorderRadius{CornerRadii::all(radius)};
}

// A bar track of the given height holding its fill, which starts `fill_width` wide.
template <class FillMarker>
void spawn_bar(engine::EntityCommands& parent, float height, Color track, Color fill, Val fill_width) {
    // spawn_child returns the new child, so the chained call puts the fill inside the track. The
    // fill's percentage is therefore a share of the track's width, and changing that one width
    // moves the bar.
    parent.spawn_child(Node{.width = percent(100), .height = px(height)}, BackgroundColor{track})
        .spawn_child(FillMarker{}, Node{.width = fill_width, .height = percent(100)}, BackgroundColor{fill});
}

void spawn_player_plate(engine::EntityCommands& hud) {
    engine::EntityCommands plate = hud.spawn_child(BlocksClicks{}, Interaction::None,
                                                   Node{.position_type = PositionType::Absolute,
                                                        .flex_direction = FlexDirection::Column,
                                                        .width = px(220),
                                                        .height = px(70),
                                                        .inset = {.left = px(12), .top = px(12)},
                                                        .padding = Edges::all(px(8)),
                                                        .row_gap = px(4)},
                                                   rounded(6), BackgroundColor{theme::PANEL_BG});
    plate.spawn_child(PlayerPlateText{}, Node{}, hud_text(15));
    // Health starts full and experience empty; the FillMarker type is what tells the two fills
    // apart in a query.
    spawn_bar<PlayerHpBar>(plate, 10, HP_TRACK, HP_FILL, percent(100));
    spawn_bar<PlayerXpBar>(plate, 6, XP_TRACK, XP_FILL, percent(0));
    engine::EntityCommands buffs =
        plate.spawn_child(Node{.align_items = AlignItems::Center, .height = px(16), .column_gap = px(4)});
    // Both buff icons copy this node and start hidden. Their images are loaded all the same,
    // because apply_icon_paths does not look at the display mode.
    const Node hidden_icon{.display = Display::None, .width = px(16), .height = px(16)};
    buffs.spawn_child(BuffIconBread{}, hidden_icon, UiImage{}, IconPath{item_icon_path("Bread")});
    buffs.spawn_child(PlayerBuffText{}, Node{}, hud_text(12, BUFF_TEXT));
    buffs.spawn_child(BuffIconCampfire{}, hidden_icon, UiImage{}, IconPath{item_icon_path("Campfire")});
}

void spawn_target_plate(engine::EntityCommands& hud) {
    // Placed beside the player plate: that one ends at 12 + 220 = 232, so a left inset of 240
    // leaves a gap of 8. Widening the player plate means moving this one as well. It starts hidden
    // because a stay begins without a target.
    engine::EntityCommands plate = hud.spawn_child(TargetPlate{}, BlocksClicks{}, Interaction::None,
                                                   Node{.display = Display::None,
                                                        .position_type = PositionType::Absolute,
                                                        .flex_direction = FlexDirection::Column,
                                                        .width = px(220),
                                                        .height = px(54),
                                                        .inset = {.left = px(240), .top = px(12)},
                                                        .padding = Edges::all(px(8)),
                                                        .row_gap = px(4)},
                                                   rounded(6), BackgroundColor{theme::PANEL_BG});
    plate.spawn_child(TargetPlateText{}, Node{}, hud_text(15));
    // Written out instead of using spawn_bar, which gives the track no marker; here the track
    // carries TargetHpBarBg so that it can be found separately from its fill.
    plate
        .spawn_child(TargetHpBarBg{}, Node{.width = percent(100), .height = px(10)},
                     BackgroundColor{HP_TRACK})
        .spawn_child(TargetHpBar{}, Node{.width = percent(100), .height = percent(100)},
                     BackgroundColor{HP_FILL});
}

void spawn_chat_box(engine::EntityCommands& hud) {
    // The bottom inset keeps the box clear of the chat bar, which reaches up to 12 + 36 = 48,
    // leaving 6 between them. The width is the log's 420 plus a strip of 8 for the scrollbar.
    engine::EntityCommands box = hud.spawn_child(ChatBox{}, BlocksClicks{}, Interaction::None,
                                                 Node{.position_type = PositionType::Absolute,
                                                      .width = px(428),
                                                      .height = px(220),
                                                      .inset = {.left = px(12), .bottom = px(54)}});
    // End justification keeps a few short lines at the bottom of the log, next to the input bar,
    // instead of at the top.
    box.spawn_child(ChatLogText{}, ScrollPosition{0.0f},
                    Node{.flex_direction = FlexDirection::Column,
                         .justify_content = JustifyContent::End,
                         .overflow = Overflow::Scroll,
                         .width = px(420),
                         .height = percent(100),
                         .padding = Edges::all(px(6))},
                    rounded(4), BackgroundColor{CHAT_LOG_BG});
    // The track lies in the strip beside the log: 428 - 1 - 5 = 422, just past the log's 420. Top
    // and bottom insets without a height stretch it to 220 - 8 = 212. The thumb is a child, so its
    // top inset counts from the track's upper end.
    box.spawn_child(ChatScrollTrack{},
                    Node{.display = Display::None,
                         .position_type = PositionType::Absolute,
                         .width = px(5),
                         .inset = {.right = px(1), .top = px(4), .bottom = px(4)}},
                    rounded(2.5f), BackgroundColor{{1, 1, 1, 0.08f}})
        .spawn_child(ChatScrollThumb{},
                     Node{.position_type = PositionType::Absolute,
                          .width = percent(100),
                          .height = px(20),
                          .inset = {.top = px(0)}},
                     rounded(2.5f), BackgroundColor{{1, 1, 1, 0.35f}});
}

void spawn_held_item_visual(engine::EntityCommands& hud) {
    // Has no IconPath, so apply_icon_paths never touches its image; whatever shows an item here
    // must set the image itself.
    hud.spawn_child(HeldItemVisual{}, UiImage{}, GlobalZIndex{TOP_LAYER_Z},
                    Node{.display = Display::None,
                         .position_type = PositionType::Absolute,
                         .width = px(32),
                         .height = px(32)});
}

void spawn_chat_bar(engine::EntityCommands& hud) {
    // The placeholder is given twice, to the field and as the first text of the child node, so
    // both uses share one constant. The faint alpha of 0.4 sets it apart from typed text.
    hud.spawn_child(ChatBar{}, BlocksClicks{}, Interaction::None,
                    TextField{{}, CHAT_PLACEHOLDER, CHAT_MAX_LEN, TextFieldMode::Free},
                    Node{.display = Display::None,
                         .position_type = PositionType::Absolute,
                         .align_items = AlignItems::Center,
                         .width = px(420),
                         .height = px(36),
                         .inset = {.left = px(12), .bottom = px(12)},
                         .padding = Edges::horizontal(px(8))},
                    rounded(4), BackgroundColor{theme::FIELD_BG})
        .spawn_child(ChatInputText{}, Node{},
                     Text{.text = CHAT_PLACEHOLDER, .font_size = 14, .color = theme::text(0.4f)});
}

void spawn_round_buttons(engine::EntityCommands& hud) {
    engine::EntityCommands row = hud.spawn_child(Node{.position_type = PositionType::Absolute,
                                                      .inset = {.right = px(16), .bottom = px(16)},
                                                      .column_gap = px(10)});
    // The role is spawned as a component and hud_input_system reads it to pick the window, so a
    // new entry here also needs a case there: every role other than Backpack toggles the Player
    // window.
    for (const auto& [path, role] : {std::pair{"textures/gui/BackPack.png", CircleButton::Backpack},
                                     std::pair{"textures/gui/Chest.png", CircleButton::Chest}}) {
        // A radius of 24 is half the side of 48, which makes the button a circle. The icon's 26
        // plus two margins of 9 is 44, exactly what two borders of 2 leave, so changing one of
        // these sizes puts the icon off centre.
        row.spawn_child(role, BlocksClicks{}, Interaction::None,
                        Node{.width = px(48), .height = px(48), .border = Edges::all(px(2))}, rounded(24),
                        BorderColor{theme::BORDER}, BackgroundColor{theme::BUTTON})
            .spawn_child(IconPath{path}, UiImage{},
                         Node{.width = px(26), .height = px(26), .margin = Edges::all(px(9))});
    }
}

void spawn_fps_text(engine::EntityCommands& hud) {
    // The inset fixes the text's left edge, not its centre, at the middle of the screen.
    hud.spawn_child(
        FpsText{},
        Node{.position_type = PositionType::Absolute, .inset = {.left = percent(50), .top = px(8)}},
        Text{.text = {}, .font_size = 14, .color = theme::text(0.9f), .shadow = HUD_TEXT_SHADOW});
}

// Role is an empty marker type that appears in no argument, so callers must name it explicitly.
template <class Role>
void spawn_tool_button(engine::EntityCommands& row, const char* label) {
    row.spawn_child(Role{}, BlocksClicks{}, Interaction::None,
                    Node{.padding = {px(14), px(14), px(6), px(6)}, .border = Edges::all(px(2))}, rounded(6),
                    BorderColor{theme::BORDER}, BackgroundColor{theme::BUTTON})
        .spawn_child(Node{}, Text{.text = label, .font_size = 13, .color = theme::text()});
}

void spawn_tool_buttons(engine::EntityCommands& hud) {
    // Anchored by its right edge, so the row keeps its distance from the screen's side however
    // wide the labels are.
    engine::EntityCommands row = hud.spawn_child(Node{.position_type = PositionType::Absolute,
                                                      .inset = {.right = px(16), .top = px(12)},
                                                      .column_gap = px(8)});
    spawn_tool_button<TuningOpenButton>(row, "Tune");
    spawn_tool_button<AdminOpenButton>(row, "Admin");
}

void spawn_gather_bar(engine::EntityCommands& hud) {
    // The outer node spans the full width only to centre the bar. The variable holds the inner
    // node, since the chain returns the last child spawned; the fill and label below attach to
    // that one, and hiding GatherBar hides them with it.
    engine::EntityCommands bar =
        hud.spawn_child(Node{.position_type = PositionType::Absolute,
                             .justify_content = JustifyContent::Center,
                             .inset = {.left = px(0), .right = px(0), .bottom = px(46)}})
            .spawn_child(GatherBar{},
                         Node{.display = Display::None,
                              .width = px(280),
                              .height = px(22),
                              .border = Edges::all(px(2))},
                         rounded(4), BorderColor{theme::BORDER}, BackgroundColor{theme::PANEL_BG});
    // Fill and label are both positioned absolutely, so they overlap inside the bar instead of
    // sharing its row. Pinned left, top and bottom, the fill grows to the right from zero.
    bar.spawn_child(GatherBarFill{},
                    Node{.position_type = PositionType::Absolute,
                         .width = percent(0),
                         .inset = {.left = px(0), .top = px(0), .bottom = px(0)}},
                    rounded(2), BackgroundColor{GATHER_FILL});
    // Left and right insets of 0 stretch the label over the whole bar, so its text stays centred
    // whatever the fill's width. The shadow borrows only the shared colour and uses a smaller
    // offset of 1 instead of 1.5.
    bar.spawn_child(GatherBarLabel{},
                    Node{.position_type = PositionType::Absolute,
                         .justify_content = JustifyContent::Center,
                         .inset = {.left = px(0), .right = px(0), .top = px(2)}},
                    Text{.text = {},
                         .font_size = 13,
                         .color = theme::text(),
                         .justify = TextJustify::Center,
                         .shadow = TextShadow{{1, 1}, HUD_TEXT_SHADOW.color}});
}

void spawn_tooltip(engine::EntityCommands& hud) {
    // Only a maximum width is set, so short texts get a narrow box and long ones stop at 260.
    // Visibility belongs to the outer TooltipRoot, the words to the inner TooltipBox.
    hud.spawn_child(TooltipRoot{}, GlobalZIndex{TOP_LAYER_Z}, PointerIgnored{},
                    Node{.display = Display::None,
                         .position_type = PositionType::Absolute,
                         .max_width = px(260),
                         .padding = Edges::all(px(8)),
                         .border = Edges::all(px(1))},
                    rounded(4), BorderColor{theme::BORDER}, BackgroundColor{TOOLTIP_BG})
        .spawn_child(TooltipBox{}, Node{}, hud_text(13));
}

}  // namespace

void setup_hud(engine::Commands& commands, engine::ResMut<engine::AssetServer> server) {
    // A separate root rather than a child of the HUD, so that it can have its own layer. It needs
    // its own GameEntity mark, because teardown_hud removes no nodes.
    commands.spawn(WorldLabelLayer{}, GameEntity{}, GlobalZIndex{LABEL_LAYER_Z}, PointerIgnored{},
                   Node{.position_type = PositionType::Absolute,
                        .width = percent(100),
                        .height = percent(100),
                        .inset = {.left = px(0), .top = px(0)}});
    // Covers the whole screen yet carries neither BlocksClicks nor Interaction; the panels that
    // should stop clicks carry them individually. A new panel has to bring its own.
    engine::EntityCommands hud = commands.spawn(
        HudRoot{}, GameEntity{},
        Node{.position_type = PositionType::Absolute, .width = percent(100), .height = percent(100)});
    spawn_player_plate(hud);
    spawn_target_plate(hud);
    spawn_chat_box(hud);
    spawn_held_item_visual(hud);
    spawn_chat_bar(hud);
    spawn_round_buttons(hud);
    spawn_fps_text(hud);
    spawn_tool_buttons(hud);
    spawn_gather_bar(hud);
    // The action bar is the one branch that takes the asset server; the others leave their images
    // to apply_icon_paths or to other systems.
    spawn_actionbar(hud, *server);
    spawn_tooltip(hud);
}

// Resets resources only. Assigning a default-made value covers fields added later too, but a new
// resource that must not carry over into the next stay has to be added here by hand.
void teardown_hud(engine::ResMut<HudFlags> hud, engine::ResMut<AdminState> admin,
                  engine::ResMut<HeldItem> held, engine::ResMut<WorldLabels> labels,
                  engine::ResMut<ChatLog> chat, engine::ResMut<ChatExtras> chat_extras,
                  engine::ResMut<CurrentTarget> target, engine::ResMut<KeyboardCaptured> captured,
                  engine::ResMut<TextFocus> focus) {
    *hud = HudFlags{};
    *admin = AdminState{};
    *held = HeldItem{};
    // Only the list is emptied; the resource itself is not replaced as the others are.
    labels->labels.clear();
    *chat = ChatLog{};
    *chat_extras = ChatExtras{};
    *target = CurrentTarget{};
    *captured = KeyboardCaptured{};
    *focus = TextFocus{};
}

// Reads through one query and writes through the other, so mutable access is requested only for
// nodes that still lack an image, not for every icon in every frame.
void apply_icon_paths(engine::ResMut<engine::AssetServer> server,
                      engine::Query<engine::Entity, const IconPath&, const UiImage&> nodes,
                      engine::Query<UiImage&, engine::With<IconPath>> writable) {
    for (const auto& [e, icon, image] : nodes) {
        // A valid handle ends the work for that node. Changing its path later therefore shows
        // nothing new unless the image handle is cleared as well.
        if (image.image.is_valid()) continue;
        if (UiImage* target = writable.get(e)) target->image = server->load<engine::Image>(icon.path);
    }
}

}  // namespace client
