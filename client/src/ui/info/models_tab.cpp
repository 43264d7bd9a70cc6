/*
 * Builds the contents of the Models tab from the current state: a scrolling list of the models
 * that pass the filter, and a detail column for the selected one. Both parts read the same
 * InfoState and ModelBrowser, so the highlighted row and the details agree. No input is handled
 * here. The nodes carry marker components instead, by which systems such as info_model_view and
 * info_model_labels find them later.
 */
#include <fmt/format.h>

#include <array>
#include <string>

#include "engine/ui/components.h"
#include "ui/info/info_components.h"
#include "ui/info/info_content.h"
#include "ui/info/info_widgets.h"
#include "ui/info/model_labels.h"
#include "state/session.h"
#include "ui/widgets/theme.h"

namespace client {

using namespace engine::ui;

namespace {

constexpr Color SUGGESTED_GOLD{0.95f, 0.80f, 0.25f, 1.0f};
constexpr std::string_view SUGGESTED_FOLDER = "suggested/";
constexpr std::array<std::string_view, 7> AXIS_CAPTIONS{"Move X", "Move Y", "Move Z", "Rot X",
                                                        "Rot Y",  "Rot Z",  "Scale"};

// Files put under suggested/ are the ones worth a maker's look first.
bool is_suggested(std::string_view path) {
    // The match is case-sensitive and holds only at the start of the path: "suggested/orc.glb"
    // counts, "props/suggested/orc.glb" does not.
    return path.size() >= 10 && path.starts_with(SUGGESTED_FOLDER);
}

void spawn_list_message(engine::EntityCommands& list, std::string_view text, Color color) {
    list.spawn_child(Node{.padding = Edges::all(px(8))},
                     Text{.text = std::string(text), .font_size = 12, .color = color});
}

void spawn_model_list(engine::EntityCommands& content, const InfoState& state, const ModelBrowser& browser,
                      std::string_view filter) {
    // info_model_view finds the list by ModelListScroll and needs the ScrollPosition and
    // RelativeCursorPosition beside it; without one of them the wheel would pass the list by. The
    // height limit is what makes a long list overflow and scroll. A newly built list starts at the
    // top.
    engine::EntityCommands list = content.spawn_child(
        ModelListScroll{}, ScrollPosition{}, RelativeCursorPosition{},
        Node{.flex_direction = FlexDirection::Column,
             .overflow = Overflow::Scroll,
             .width = px(230),
             .max_height = px(560),
             .margin = {px(0), px(16), px(0), px(0)},
             .padding = Edges::all(px(4)),
             .row_gap = px(4)},
        BorderRadius{CornerRadii::all(4)}, BackgroundColor{theme::FIELD_BG});
    // A missing folder is told apart from an empty one: this message stands alone, and the "(no
    // .glb files)" text below is not reached.
    if (browser.dir_missing) {
        spawn_list_message(list,
                           "models dir not found\n(looked in assets/models,\nclient/assets/models,\nexe-dir variants)",
                           {0.9f, 0.3f, 0.3f, 0.8f});
        return;
    }
    size_t shown = 0;
    // `j` counts all entries, also those the filter hides, and goes into the row's pick. If entry
    // 0 is filtered out, the first visible row still picks entry 1, so a selection keeps its
    // meaning while the filter changes.
    for (size_t j = 0; j < browser.entries.size(); ++j) {
        const ModelEntry& entry = browser.entries[j];
        // Only the path is put in lower case here, so the filter has to arrive in lower case;
        // "Orc" would match nothing. An empty filter lets every entry through.
        if (!filter.empty() && to_lower_unicode(entry.path).find(filter) == std::string::npos) continue;
        ++shown;
        const bool selected = state.selected == InfoPick{InfoPick::Model{j}};
        const bool suggested = is_suggested(entry.path);
        list.spawn_child(Node{.align_items = AlignItems::Center,
                              .width = px(214),
                              .height = px(26),
                              .padding = {px(8), px(0), px(0), px(0)}},
                         Interaction::None, BorderRadius{CornerRadii::all(4)},
                         BackgroundColor{selected ? theme::ACCENT : theme::BUTTON},
                         InfoEntryButton{{InfoPick::Model{j}}})
            .spawn_child(Node{}, Text{.text = suggested ? fmt::format("\u2605 {}", entry.path) : entry.path,
                                      .font_size = 12,
                                      .color = suggested ? SUGGESTED_GOLD : theme::text()});
    }
    // An empty list has two causes: there were no entries at all, or the filter hid each of them.
    if (shown == 0)
        spawn_list_message(list, browser.entries.empty() ? "(no .glb files)" : "(no matches)", theme::text(0.5f));
}

// Returns the button itself, not its caption, so that the caller can insert the marker that gives
// the button its action.
engine::EntityCommands spawn_text_button(engine::EntityCommands& row, std::string_view caption) {
    engine::EntityCommands button = row.spawn_child(Node{.padding = {px(10), px(10), px(4), px(4)}},
                                                    Interaction::None, BackgroundColor{theme::BUTTON},
                                                    BorderRadius{CornerRadii::all(4)});
    button.spawn_child(Node{}, Text{.text = std::string(caption), .font_size = 12, .color = theme::text()});
    return button;
}

void spawn_button_row(engine::EntityCommands& column, const ModelBrowser& browser) {
    engine::EntityCommands row =
        column.spawn_child(Node{.margin = {px(0), px(0), px(4), px(0)}, .column_gap = px(6)});
    spawn_text_button(row, "Reset").insert(ModelReset{});
    spawn_text_button(row, "Reset view").insert(ModelViewReset{});
    // Built by hand because ModelSpinLabel has to sit on the caption's own node, which
    // spawn_text_button does not hand back. The label system needs that marker to change the text
    // when the spin stops or resumes.
    row.spawn_child(Node{.padding = {px(10), px(10), px(4), px(4)}}, Interaction::None,
                    BackgroundColor{theme::BUTTON}, BorderRadius{CornerRadii::all(4)}, ModelSpinToggle{})
        .spawn_child(Node{}, ModelSpinLabel{},
                     Text{.text = spin_caption(browser), .font_size = 12, .color = theme::text()});
}

void spawn_transform_controls(engine::EntityCommands& column, const ModelBrowser& browser) {
    column.spawn_child(Node{.margin = {px(0), px(0), px(8), px(0)}},
                       Text{.text = "Display transform", .font_size = 13, .color = theme::text(0.55f)});
    for (uint8_t axis = 0; axis < AXIS_CAPTIONS.size(); ++axis) {
        // The index follows AXIS_CAPTIONS: 0 to 2 are the moves, with a step of 0.01, and 3 to 6
        // the rotations and the scale, with 0.05. The minus button gets the same step negated.
        const float step = axis < 3 ? 0.01f : 0.05f;
        engine::EntityCommands row = column.spawn_child(
            Node{.align_items = AlignItems::Center, .width = percent(100), .column_gap = px(6)});
        row.spawn_child(Node{.width = px(56)},
                        Text{.text = std::string(AXIS_CAPTIONS[axis]), .font_size = 13, .color = theme::text(0.65f)});
        spawn_model_nudge_button(row, axis, -step, "-");
        // The first text comes from the shared function, and the axis kept in ModelValueLabel lets
        // the label system write the right value into this node later.
        row.spawn_child(Node{.width = px(52)}, ModelValueLabel{axis},
                        Text{.text = model_value_text(browser, axis), .font_size = 13, .color = theme::text()});
        spawn_model_nudge_button(row, axis, step, "+");
    }
    column.spawn_child(Node{}, ModelReadout{},
                       Text{.text = model_readout_text(browser), .font_size = 12, .color = theme::ACCENT});
    spawn_button_row(column, browser);
    engine::EntityCommands copies = column.spawn_child(Node{.column_gap = px(6)});
    spawn_model_copy_button(copies, 0, "Copy Grip");
    spawn_model_copy_button(copies, 1, "Copy t/s");
}

void spawn_model_detail(engine::EntityCommands& content, const InfoState& state, const InfoStage& stage,
                        const ModelBrowser& browser) {
    engine::EntityCommands column = content.spawn_child(
        Node{.flex_direction = FlexDirection::Column, .align_items = AlignItems::Center, .width = px(340),
             .row_gap = px(6)});
    // The view is spawned before the selection is checked, so it is there without a model too. The
    // three components inserted are the ones info_model_view asks for to see presses and the
    // pointer over the view.
    spawn_view_row(column, stage).insert(ModelViewImage{}, Interaction::None, RelativeCursorPosition{});
    // Null without a valid selection, so each use of `entry` below is guarded until the early
    // return.
    const ModelEntry* entry = selected_model(state, browser);
    const bool suggested = entry && is_suggested(entry->path);
    column.spawn_child(Node{}, Text{.text = entry ? entry->path : "(none)",
                                    .font_size = 16,
                                    .color = suggested ? SUGGESTED_GOLD : theme::text()});
    // The size is given in units of 1024 bytes with one decimal: 1536 bytes read as "1.5 KB".
    if (entry)
        column.spawn_child(
            Node{}, Text{.text = fmt::format("models/{} \u2014 {:.1f} KB", entry->path,
                                             static_cast<float>(entry->size) * (1.0f / 1024.0f)),
                         .font_size = 11,
                         .color = theme::text(0.5f)});
    column.spawn_child(Node{}, Text{.text = "drag = orbit \u00b7 wheel = zoom \u00b7 right-drag = pan",
                                    .font_size = 11,
                                    .color = theme::text(0.45f)});
    if (!entry) {
        // With the folder missing there is nothing to pick, and the list already shows the reason,
        // so the hint is left out.
        if (!browser.dir_missing)
            column.spawn_child(Node{}, Text{.text = "Pick a model on the left.",
                                            .font_size = 13,
                                            .color = theme::text(0.5f)});
        // The transform controls exist only for a selected model; ending here keeps them off the
        // empty detail column.
        return;
    }
    spawn_transform_controls(column, browser);
}

}  // namespace

// The list is spawned before the details, the order that the hint "Pick a model on the left."
// relies on. The filter is handed to the list alone, so a selected model stays in the detail
// column even when its row is filtered out.
void build_models_content(engine::EntityCommands& content, const InfoState& state, const InfoStage& stage,
                          const ModelBrowser& browser, std::string_view filter) {
    spawn_model_list(content, state, browser, filter);
    spawn_model_detail(content, state, stage, browser);
}

}  // namespace client
