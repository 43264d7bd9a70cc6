/*
 * Builds the node tree of the info screen's content from the current state, without handling input
 * itself. The Models tab is handed over to build_models_content; the other tabs get a column of
 * entry buttons beside a detail panel. The buttons carry their pick as a component, which
 * update_info reads on a press. Colours and texts are fixed when spawned, so a changed selection
 * shows only after the content is emptied and built again.
 */
#include "ui/info/info_content.h"

#include <string>

#include "engine/ui/components.h"
#include "ui/info/info_components.h"
#include "ui/info/info_tables.h"
#include "ui/info/info_widgets.h"
#include "ui/widgets/theme.h"

namespace client {

using namespace engine::ui;

namespace {

void spawn_entry_list(engine::EntityCommands& content, const InfoState& state) {
    engine::EntityCommands list = content.spawn_child(Node{
        .flex_direction = FlexDirection::Column, .margin = {px(0), px(20), px(0), px(0)}, .row_gap = px(6)});
    for (const InfoPick& pick : tab_entries(state.tab)) {
        // With nothing selected the comparison is false for every entry, so no button is
        // highlighted.
        const bool selected = state.selected == pick;
        list.spawn_child(Node{.justify_content = JustifyContent::Center,
                              .align_items = AlignItems::Center,
                              .width = px(170),
                              .height = px(34)},
                         Interaction::None, BorderRadius{CornerRadii::all(5)},
                         BackgroundColor{selected ? theme::ACCENT : theme::BUTTON}, InfoEntryButton{pick})
            .spawn_child(Node{}, Text{.text = pick.label(), .font_size = 14, .color = theme::text()});
    }
}

// A row with an empty value is a heading: its label stands alone, dimmer and with more space
// above. Other rows put the label at the left and the value at the right of a 300 px line.
void spawn_detail_row(engine::EntityCommands& panel, const DetailRow& row) {
    if (row.value.empty()) {
        panel.spawn_child(Node{.margin = {px(0), px(0), px(8), px(0)}},
                          Text{.text = row.label, .font_size = 13, .color = theme::text(0.55f)});
        return;
    }
    engine::EntityCommands line = panel.spawn_child(Node{.justify_content = JustifyContent::SpaceBetween,
                                                         .width = px(300),
                                                         .margin = {px(0), px(0), px(4), px(0)}});
    line.spawn_child(Node{}, Text{.text = row.label, .font_size = 13, .color = theme::text(0.65f)});
    line.spawn_child(Node{}, Text{.text = row.value, .font_size = 13, .color = theme::text()});
}

void spawn_detail_panel(engine::EntityCommands& content, const InfoState& state, const InfoStage& stage) {
    engine::EntityCommands panel = content.spawn_child(
        Node{.flex_direction = FlexDirection::Column, .align_items = AlignItems::Center, .width = px(320),
             .row_gap = px(8)});
    // The empty panel is still spawned, so its 320 px column remains when nothing is selected.
    if (!state.selected) return;
    const InfoPick& pick = *state.selected;
    spawn_view_row(panel, stage);
    panel.spawn_child(Node{}, Text{.text = pick.label(), .font_size = 20, .color = theme::text()});
    for (const DetailRow& row : detail_lines(pick)) spawn_detail_row(panel, row);
    if (std::string note = closing_note(pick); !note.empty())
        panel.spawn_child(Node{.margin = {px(0), px(0), px(6), px(0)}},
                          Text{.text = std::move(note), .font_size = 12, .color = theme::text(0.5f)});
}

}  // namespace

// The content node must already be empty, because everything here is added to what it holds.
void build_info_content(engine::Commands& commands, engine::Entity content, const InfoState& state,
                        const InfoStage& stage, const ModelBrowser& browser, std::string_view filter) {
    engine::EntityCommands node = commands.entity(content);
    if (state.tab == INFO_TAB_MODELS) {
        build_models_content(node, state, stage, browser, filter);
        return;
    }
    spawn_entry_list(node, state);
    spawn_detail_panel(node, state, stage);
}

}  // namespace client
