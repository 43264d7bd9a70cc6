#include "world/picking.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/geometric.hpp>

#include "map/house_plots.h"
#include "map/island_layout.h"
#include "map/island_map.h"
#include "proto/client_message.h"
#include "world/house_plots.h"
#include "world/target_id.h"

namespace client {

namespace {

// The best candidate so far: strictly nearer replaces it, so a tie keeps the one met first.
struct Nearest {
    const engine::ViewportCamera& view;
    glm::vec2 cursor;
    std::optional<std::pair<EntityId, glm::vec2>> best;
    float distance = PICK_RADIUS;

    void offer(glm::vec3 screen_anchor, const auto& make_id, glm::vec2 kept_anchor) {
        const std::optional<glm::vec2> at = engine::world_to_viewport(view, screen_anchor);
        if (!at) return;
        const float d = glm::distance(*at, cursor);
        if (!(d < distance)) return;
        distance = d;
        best = std::pair{make_id(), kept_anchor};
    }
};

// Trees and boulders within NODE_REACH tiles of the local player, rows then columns ascending, except
// depleted ones and those on a house's plot. Tiles off the map hold no prop, so the walk keeps to it.
void offer_nodes(Nearest& nearest, glm::vec2 player, const DepletedNodes& depleted,
                 const std::vector<game::Footprint>& houses) {
    if (!std::isfinite(player.x) || !std::isfinite(player.y)) return;
    const auto px = static_cast<int64_t>(std::clamp(std::floor(player.x), -1e9f, 1e9f));
    const auto pz = static_cast<int64_t>(std::clamp(std::floor(player.y), -1e9f, 1e9f));
    const int64_t first_row = std::max<int64_t>(pz - NODE_REACH, 0);
    const int64_t last_row = std::min<int64_t>(pz + NODE_REACH, game::MAP_HEIGHT - 1);
    const int64_t first_column = std::max<int64_t>(px - NODE_REACH, 0);
    const int64_t last_column = std::min<int64_t>(px + NODE_REACH, game::MAP_WIDTH - 1);
    for (int64_t row = first_row; row <= last_row; ++row) {
        for (int64_t column = first_column; column <= last_column; ++column) {
            const auto tx = static_cast<int32_t>(column);
            const auto ty = static_cast<int32_t>(row);
            if (!game::prop_at(tx, ty) || depleted.tiles.contains({tx, ty})) continue;
            if (std::any_of(houses.begin(), houses.end(),
                            [&](const game::Footprint& fp) { return game::house_covers(fp, tx, ty); }))
                continue;
            const glm::vec2 centre(static_cast<float>(tx) + 0.5f, static_cast<float>(ty) + 0.5f);
            nearest.offer(
                glm::vec3(centre.x, NODE_ANCHOR_Y, centre.y),
                [&] {
                    return EntityId{EntityId::Node{tx, ty}};
                },
                centre);
        }
    }
}

// Marks the selection changed only when it changes.
void select_house(engine::ResMut<SelectedHouse>& selected, std::optional<Tile> tile) {
    if (selected.get().tile != tile) selected->tile = tile;
}

}  // namespace

void pick_system(engine::Res<engine::ButtonInput<engine::MouseButton>> buttons,
                 engine::Res<engine::CursorState> cursor,
                 std::optional<engine::Res<engine::ui::UiContext>> ui, GameCameras cameras, ActorQuery actors,
                 engine::Res<Session> session, engine::Res<DepletedNodes> depleted,
                 engine::Res<WorldState> world, engine::Res<PlacingDeed> placing,
                 engine::Res<UiHovered> hovered, engine::ResMut<PickResult> pick,
                 engine::ResMut<CurrentTarget> target, engine::ResMut<SelectedHouse> selected_house,
                 engine::ResMut<NetClient> net) {
    // 1. This frame's result starts empty.
    if (pick.get().hit || pick.get().missed) *pick = PickResult{};

    // 2-4. A press of either button that reaches the world, a cursor in the window and one camera.
    const bool left = buttons->just_pressed(engine::MouseButton::Left);
    const bool right = buttons->just_pressed(engine::MouseButton::Right);
    if ((!left && !right) || hovered->value || placing->active || !ui) return;
    const std::optional<glm::vec2> at = cursor_in_window(*cursor, **ui);
    if (!at) return;
    const std::optional<engine::ViewportCamera> view = game_view(cameras, **ui);
    if (!view) return;

    // 5. Actors, in query order.
    Nearest nearest{*view, *at, std::nullopt};
    for (const auto& [id, actor] : actors) {
        const glm::vec3 p = actor.position;
        nearest.offer(
            glm::vec3(p.x, ACTOR_ANCHOR_Y, p.z), [&] { return id; }, glm::vec2(p.x, p.z));
    }
    // 6. Resource nodes around the local player; at equal distance an actor keeps its place.
    if (const std::optional<LocalPosition> local = local_pos(*session, actors))
        offer_nodes(nearest, local->ground, *depleted, house_footprints(world->snapshot.houses));

    // 7. Nothing near: a miss.
    if (!nearest.best) {
        select_house(selected_house, std::nullopt);
        pick->missed = true;
        return;
    }

    // 8-9. What the pick selects.
    const EntityId& id = nearest.best->first;
    if (const auto* house = std::get_if<EntityId::House>(&id.value)) {
        select_house(selected_house, Tile{house->tx, house->ty});
    } else {
        select_house(selected_house, std::nullopt);
        if (std::optional<CurrentTarget> selected = target_of(id)) {
            const bool attack = right && std::holds_alternative<EntityId::Mob>(id.value);
            net->send(game::ClientMessage::SetTarget{selected->target_type, selected->target_id, attack});
            *target = std::move(*selected);
        }
    }
    pick->hit = std::move(nearest.best);
}

}  // namespace client
