/*
 * Keeps one UI text node per actor in step with the world. Each frame the actors are walked once:
 * a point above each is projected to a corner, a label is spawned or corrected there, and its
 * entity is stamped with the frame number. A sweep over the label map then despawns whatever
 * carries no current stamp, so stamping must come before the sweep. The map from actor to label is
 * shared through WorldLabels, while the stamps are local to the system.
 */
#include "ui/hud/name_labels.h"

#include <cmath>
#include <optional>

#include <fmt/format.h>

#include "engine/render/projection.h"
#include "ui/hud/houses.h"
#include "ui/hud/map_lookup.h"
#include "ui/hud/plates.h"

namespace client {

namespace {

using engine::ui::Display;
using engine::ui::Node;
using engine::ui::PositionType;
using engine::ui::px;

// Where the label goes: its top-left corner, whole pixels, or nothing when the point cannot be projected or
// lies far outside the window.
std::optional<glm::vec2> label_corner(const engine::ViewportProjector& camera, const EntityId& id,
                                      const RenderTarget& target) {
    const float rise = std::holds_alternative<EntityId::House>(id.value) ? HOUSE_LABEL_RISE : LABEL_RISE;
    const std::optional<glm::vec2> at = camera.project(target.position + glm::vec3(0.0f, rise, 0.0f));
    // Written as a negated inside test, so a NaN coordinate, which fails every comparison, is
    // hidden as well. In a window 1920 wide, x may run from -512 to 2432.
    if (!at || !(at->x >= -LABEL_CULL_MARGIN && at->x <= camera.viewport_size.x + LABEL_CULL_MARGIN &&
                 at->y >= -LABEL_CULL_MARGIN && at->y <= camera.viewport_size.y + LABEL_CULL_MARGIN))
        return std::nullopt;
    // The layout snaps to pixels anyway; whole pixels spare it the moves nobody could see.
    return glm::vec2(std::round(at->x - LABEL_SHIFT_LEFT), std::round(at->y));
}

void stamp(LabelsSeen& seen, engine::Entity label) {
    // Grows to the highest index met: index 7 with five entries resizes to eight. The filler
    // stamps hold frame 0, which never matches, as the counter is raised before the first stamp.
    if (seen.by_index.size() <= label.index) seen.by_index.resize(label.index + 1);
    seen.by_index[label.index] = {label, seen.frame};
}

// The whole entity is compared, not just its index, so a stamp left by another entity at the same
// index does not count.
bool seen_now(const LabelsSeen& seen, engine::Entity label) {
    return label.index < seen.by_index.size() && seen.by_index[label.index].label == label &&
           seen.by_index[label.index].frame == seen.frame;
}

// A hidden label matches whatever its inset, because place() leaves the old one standing. Exact
// comparison works for visible ones since corners are whole pixels.
bool placed_at(const Node& node, const std::optional<glm::vec2>& corner) {
    if (!corner) return node.display == Display::None;
    return node.display == Display::Flex && node.inset.left == px(corner->x) &&
           node.inset.top == px(corner->y);
}

// The old place stays while hidden, so a label that comes back into view moves only once.
void place(Node& node, const std::optional<glm::vec2>& corner) {
    if (!corner) {
        node.display = Display::None;
        return;
    }
    node.display = Display::Flex;
    node.inset.left = px(corner->x);
    node.inset.top = px(corner->y);
}

Node label_node(const std::optional<glm::vec2>& corner) {
    Node node{.position_type = PositionType::Absolute};
    place(node, corner);
    return node;
}

}  // namespace

// Dispatches on the kind of id and looks the record up in the snapshot. An actor without a record
// still gets a label, with empty text, which is filled in once a changed snapshot holds it.
std::string label_text(const EntityId& id, const game::WorldSnapshot& world) {
    return std::visit(
        [&](const auto& v) -> std::string {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, EntityId::Player>) {
                const auto* c = find_in(world.characters, v.key);
                return c ? name_and_level(c->name, c->level) : std::string();
            } else if constexpr (std::is_same_v<V, EntityId::Mob>) {
                const auto* m = find_in(world.mobs, v.id);
                return m ? m->name : std::string();
            } else if constexpr (std::is_same_v<V, EntityId::Npc>) {
                const auto* n = find_in(world.npcs, v.id);
                return n ? n->name : std::string();
            } else if constexpr (std::is_same_v<V, EntityId::Corpse>) {
                const auto* c = find_in(world.corpses, v.id);
                return c ? c->name : std::string();
            } else if constexpr (std::is_same_v<V, EntityId::House>) {
                const game::HouseSnapshot* h = house_at(world, v.tx, v.ty);
                return h ? fmt::format("{}'s {}", h->placed_by, house_kind_name(h->kind)) : std::string();
            } else if constexpr (std::is_same_v<V, EntityId::Chest>) {
                return "Trade Chest";
            } else {
                return {};
            }
        },
        id.value);
}

void update_world_labels(engine::Commands& commands, engine::Res<WorldState> world,
                         engine::Res<Session> session,
                         engine::Query<const EntityId&, const RenderTarget&> actors, LabelCameras cameras,
                         engine::Query<engine::Entity, engine::With<WorldLabelLayer>> layers,
                         std::optional<engine::Res<engine::ui::UiContext>> ui,
                         engine::ResMut<WorldLabels> labels, LabelNodes label_nodes,
                         engine::Query<engine::ui::Node&, engine::With<WorldLabel>> writable_nodes,
                         engine::Query<engine::ui::Text&, engine::With<WorldLabel>> writable_texts,
                         engine::Local<LabelsSeen> seen) {
    // 1. One camera and one layer, or nothing moves this frame.
    const auto camera = cameras.get_single();
    const auto layer = layers.get_single();
    // Returns before the frame count and the sweep, so existing labels stay as they are.
    if (!camera || !layer || !ui) return;
    // The camera is a root: its own transform is its global one, and already this frame's.
    const auto& [lens, at] = *camera;
    const engine::ViewportProjector view(
        engine::perspective_viewport_camera(at.compute_matrix(), lens.projection, (*ui)->viewport));

    // 2. Every actor but the local player.
    const std::string local_key = session->char_key();
    // Raising the count makes all earlier stamps stale at once, with no need to clear the vector.
    ++seen->frame;
    const bool snapshot_changed = world.is_changed();
    // Marked changed only when a label really changes, so still labels cost the UI nothing.
    auto& map = labels.bypass_change_detection().labels;
    bool changed = false;
    for (const auto& [id, target] : actors) {
        // Skipped without a stamp, so a label already made for this actor is removed by the sweep.
        if (const auto* player = std::get_if<EntityId::Player>(&id.value); player && player->key == local_key)
            continue;
        const std::optional<glm::vec2> corner = label_corner(view, id, target);

        const engine::Entity* existing = find_in(map, id);
        const auto node = existing ? label_nodes.get(*existing) : std::nullopt;
        // Covers an actor with no map entry and one whose entry leads to no label node;
        // insert_or_assign replaces the old entity in the second case.
        if (!node) {
            const engine::Entity label =
                commands.entity(*layer)
                    .spawn_child(WorldLabel{}, label_node(corner),
                                 engine::ui::Text{.text = label_text(id, world->snapshot),
                                                  .font_size = LABEL_FONT_SIZE})
                    .id();
            map.insert_or_assign(id, label);
            // Without this stamp the sweep below would despawn the label just spawned.
            stamp(*seen, label);
            changed = true;
            continue;
        }
        const auto& [label, current_node, current_text] = *node;
        stamp(*seen, label);
        // Writable access is taken only on a difference, so a label at rest is not touched.
        if (!placed_at(current_node, corner)) place(*writable_nodes.get(label), corner);
        // The camera can move a label in any frame, but its text depends on the snapshot alone.
        if (snapshot_changed) {
            std::string text = label_text(id, world->snapshot);
            if (current_text.text != text) writable_texts.get(label)->text = std::move(text);
        }
    }

    // 3. The labels of actors not seen this frame go.
    for (auto it = map.begin(); it != map.end();) {
        if (seen_now(*seen, it->second)) {
            ++it;
            continue;
        }
        commands.entity(it->second).despawn();
        // Erasing invalidates the current iterator, so the loop goes on from the one returned.
        it = map.erase(it);
        changed = true;
    }
    // Reports added and removed labels only; moves and new texts alter the nodes, not the map.
    if (changed) labels.set_changed();
}

}  // namespace client
