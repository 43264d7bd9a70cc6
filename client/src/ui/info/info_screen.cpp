/*
 * Runs the game-info screen from entering to leaving. setup_info builds a fixed shell with an
 * empty content node; update_info then turns presses into changes of InfoState and ModelBrowser,
 * moves the figure and the camera, and rebuilds the content when the signature of what is shown
 * differs from the one last built. Turning is left out of that signature, so it moves transforms
 * without respawning any nodes. cleanup_info clears the signature and the stage, which makes the
 * next visit build both again.
 */
#include "ui/info/info_screen.h"

#include <array>
#include <string_view>

#include "state/session.h"
#include "ui/info/info_content.h"
#include "ui/info/info_stage.h"
#include "ui/info/info_tables.h"
#include "ui/widgets/theme.h"
#include "ui/widgets/widget_kit.h"

namespace client {

using namespace engine::ui;

namespace {

// The position in this array is the tab number that the button carries and that InfoState::tab is
// compared with, so reordering the captions changes which tab a button opens.
constexpr std::array<std::string_view, 4> TAB_CAPTIONS{"Mobs", "Classes", "Buildings", "Models"};

void spawn_tab_row(engine::EntityCommands& root) {
    engine::EntityCommands row = root.spawn_child(Node{.column_gap = px(8)});
    for (uint8_t tab = 0; tab < TAB_CAPTIONS.size(); ++tab)
        row.spawn_child(Node{.padding = {px(16), px(16), px(7), px(7)}}, Interaction::None,
                        BorderRadius{CornerRadii::all(6)}, BackgroundColor{theme::BUTTON}, InfoTabButton{tab})
            .spawn_child(Node{}, Text{.text = std::string(TAB_CAPTIONS[tab]), .font_size = 16,
                                      .color = theme::text()});
}

// The row starts hidden and stays in the shell on all tabs; update_info only switches its display.
// The field is thus not respawned by content rebuilds, which happen while its text is being typed.
void spawn_filter_row(engine::EntityCommands& root) {
    engine::EntityCommands row = root.spawn_child(
        ModelFilterRow{}, Node{.display = Display::None, .align_items = AlignItems::Center, .column_gap = px(8)});
    row.spawn_child(ModelFilter{}, Interaction::None,
                    TextField{{}, "filter models...", 40, TextFieldMode::Free},
                    Node{.align_items = AlignItems::Center,
                         .width = px(220),
                         .height = px(30),
                         .padding = Edges::horizontal(px(8)),
                         .border = Edges::all(px(2))},
                    BorderRadius{CornerRadii::all(4)}, BackgroundColor{theme::FIELD_BG},
                    BorderColor{theme::TRANSPARENT})
        .spawn_child(Node{}, TextFieldLabel{},
                     Text{.text = "filter models...", .font_size = 13, .color = theme::text(0.4f)});
    row.spawn_child(ModelRescan{}, Interaction::None, Node{.padding = {px(10), px(10), px(4), px(4)}},
                    BorderRadius{CornerRadii::all(4)}, BackgroundColor{theme::BUTTON})
        .spawn_child(Node{}, Text{.text = "Rescan", .font_size = 12, .color = theme::text()});
}

// Steps 2 to 4: tab, entry and turn presses.
template <class Tabs, class Entries, class Turns>
void take_presses(InfoState& state, ModelBrowser& browser, const Tabs& tabs, const Entries& entries,
                  const Turns& turns) {
    for (const auto& [interaction, button] : tabs)
        if (interaction == Interaction::Pressed && button.tab != state.tab) {
            // The old selection belongs to the tab being left, so it is dropped here and
            // default_pick later supplies the first entry of the new tab.
            state.tab = button.tab;
            state.selected.reset();
        }
    // Handled after the tabs, so an entry pressed in the same frame overrides the cleared
    // selection.
    for (const auto& [interaction, button] : entries)
        if (interaction == Interaction::Pressed) state.selected = button.pick;
    // The Models tab turns the camera around the model, the other tabs turn the figure itself, so
    // the two angles are kept apart. The tab tested here already includes a tab press from this
    // frame.
    for (const auto& [interaction, button] : turns) {
        if (interaction != Interaction::Pressed) continue;
        if (state.tab == INFO_TAB_MODELS)
            browser.view_yaw += button.angle;
        else
            state.yaw += button.angle;
    }
}

// A model is selected by its index, which can point past the end after the list shrank: with 3
// entries the indexes 0 to 2 are valid and 3 is stale. Other picks and an empty selection are
// never stale.
bool is_stale_model(const std::optional<InfoPick>& pick, const ModelBrowser& browser) {
    const auto* model = pick ? std::get_if<InfoPick::Model>(&pick->value) : nullptr;
    return model && model->index >= browser.entries.size();
}

}  // namespace

std::optional<InfoPick> default_pick(uint8_t tab, const ModelBrowser& browser) {
    if (tab == INFO_TAB_MODELS)
        return browser.entries.empty() ? std::nullopt : std::optional<InfoPick>(InfoPick{InfoPick::Model{0}});
    // Taking the front requires that each tab other than Models has at least one entry.
    return tab_entries(tab).front();
}

// Fills either the rotation alone or the whole figure transform with a camera. The empty fields
// tell update_info to leave that part of the stage untouched.
StagePose stage_pose(const InfoState& state, const ModelBrowser& browser) {
    if (state.tab != INFO_TAB_MODELS)
        return {std::nullopt, glm::angleAxis(state.yaw, glm::vec3(0, 1, 0)), std::nullopt};
    return {model_figure_transform(browser), std::nullopt, model_orbit_camera(browser)};
}

void setup_info(engine::Commands& commands, engine::ResMut<ModelBrowser> browser) {
    // Scanning comes before the first update, which takes its default model from this list.
    rescan_models(*browser);
    engine::EntityCommands root = spawn_screen_root(commands);
    spawn_title(root, "Game Info", 48.0f);
    spawn_tab_row(root);
    spawn_filter_row(root);
    root.spawn_child(InfoContent{}, Node{.align_items = AlignItems::Start});
    spawn_action_button(root, "Back", MenuAction::Back);
}

void update_info(engine::Commands& commands, MenuActionQuery menu, InfoPressQuery<InfoTabButton> tab_presses,
                 InfoPressQuery<InfoEntryButton> entry_presses, InfoPressQuery<InfoRotateButton> turn_presses,
                 engine::Query<const InfoTabButton&, BackgroundColor&> tabs,
                 engine::Query<engine::Entity, const Node&, engine::With<ModelFilterRow>> filter_rows,
                 engine::Query<Node&, engine::With<ModelFilterRow>> filter_rows_mut,
                 engine::Query<const TextField&, engine::With<ModelFilter>> filters,
                 engine::Query<engine::Entity, engine::With<InfoContent>> contents,
                 engine::Query<engine::Transform&, engine::With<InfoStageEntity>> stage_transforms,
                 engine::ResMut<InfoState> state, engine::ResMut<InfoStage> stage,
                 engine::ResMut<ModelBrowser> browser, std::optional<engine::Res<WorldAssets>> assets,
                 engine::ResMut<engine::AssetServer> server, engine::Res<engine::Time> time,
                 engine::ResMut<engine::NextState<AppState>> next) {
    // 1. "Back" wins over everything else pressed in the same frame.
    for (MenuAction action : actions(menu))
        if (action == MenuAction::Back) {
            next->set(AppState::Intro);
            return;
        }

    // 2.-4. Presses; 8. a model selection the list no longer holds goes, and nothing selected becomes the
    // tab's first entry; 9. the turning.
    InfoState& info = *state;
    // The browser counts as changed only when the view really moved, so its labels are not looked at
    // in every frame.
    ModelBrowser& models = browser.bypass_change_detection();
    const float yaw_before = models.view_yaw;
    take_presses(info, models, tab_presses, entry_presses, turn_presses);
    // The stale pick has to go before the default is chosen, because default_pick is used only
    // when nothing is selected. An empty model list leaves the selection empty.
    if (is_stale_model(info.selected, models)) info.selected.reset();
    if (!info.selected) info.selected = default_pick(info.tab, models);
    // Scaling by the frame time keeps the speed independent of the frame rate: at 0.5 radians per
    // second, a frame of 0.02 s adds 0.01 radians. The model view turns by itself only while spin
    // is on.
    if (info.tab != INFO_TAB_MODELS)
        info.yaw += time->delta * INFO_TURN_SPEED;
    else if (models.spin)
        models.view_yaw += time->delta * INFO_TURN_SPEED;
    if (models.view_yaw != yaw_before) browser.set_changed();

    // 5.-7. The tabs' colours, the filter row and the filter.
    for (auto [button, background] : tabs) {
        const Color wanted = button.tab == info.tab ? theme::ACCENT : theme::BUTTON;
        // Written only when it differs, so an unchanged tab button is not assigned a colour every
        // frame.
        if (background.color != wanted) background.color = wanted;
    }
    set_displayed(filter_rows, filter_rows_mut, info.tab == INFO_TAB_MODELS);
    // Lower-cased once here, so typing the same word in another case gives the same signature and
    // causes no rebuild.
    const std::string filter = to_lower_unicode(first_field_value(filters));

    // 10. and 11. The figure turns (or follows the model transform) and the camera orbits the model.
    const StagePose pose = stage_pose(info, models);
    // The figure is looked up afresh each frame, and a missing entity or transform is skipped. On
    // a rebuild, the pose still goes to the old figure, which refresh_stage replaces further down.
    if (engine::Transform* figure = stage.get().model ? stage_transforms.get(*stage.get().model) : nullptr) {
        if (pose.model) *figure = *pose.model;
        if (pose.model_rotation) figure->rotation = *pose.model_rotation;
    }
    if (engine::Transform* camera = stage.get().camera ? stage_transforms.get(*stage.get().camera) : nullptr)
        if (pose.camera) *camera = *pose.camera;

    // 12. The content and the stage's figure follow the signature.
    InfoSignature signature{info.tab, info.selected, stage.get().image.has_value(), filter};
    if (info.built == signature) return;
    info.built = std::move(signature);
    for (engine::Entity content : contents) {
        commands.entity(content).despawn_descendants();
        build_info_content(commands, content, info, stage.get(), models, filter);
    }
    // Passes the same selection the content was just built from, so the figure and the detail
    // panel agree.
    if (assets) refresh_stage(commands, *stage, **assets, *server, models, info.selected);
}

void cleanup_info(engine::Commands& commands, engine::Query<engine::Entity, engine::With<InfoStageEntity>> staged,
                  engine::ResMut<InfoStage> stage, engine::ResMut<InfoState> state,
                  engine::ResMut<ModelBrowser> browser) {
    for (engine::Entity e : staged) commands.entity(e).despawn();
    *stage = InfoStage{};
    // The shell of the next visit starts with an empty content node, so a signature kept from this
    // visit could match and leave it empty.
    state->built.reset();
    reset_model_view(*browser);
}

}  // namespace client
