#pragma once
// Placing a house from a deed: a translucent slab of the footprint with a marker on the door side follows
// the cursor over the ground, green where the house may stand and red where it may not; R turns the door
// between south and east, a left click asks the server to build it, a right click or Escape cancels.
#include <optional>

#include <glm/vec3.hpp>

#include "engine/asset_data/assets.h"
#include "engine/asset_data/mesh.h"
#include "engine/ecs/commands.h"
#include "engine/ecs/query.h"
#include "engine/ecs/system_param.h"
#include "engine/input/button_input.h"
#include "engine/input/input_events.h"
#include "engine/input/key_code.h"
#include "engine/render/render_plugin.h"
#include "engine/transform/transform.h"
#include "engine/ui/ui_context.h"
#include "map/house_plots.h"
#include "net/net_client.h"
#include "state/client_state.h"
#include "state/session.h"
#include "ui/hud/local_pos.h"
#include "ui/hud/ui_hover.h"
#include "world/placing_deed.h"
#include "world/screen_view.h"
#include "world/world_assets.h"

namespace client {

// The ghost follows the cursor on this horizontal plane.
inline constexpr float PLACEMENT_PLANE_Y = 0.5f;
// How far the footprint's centre may lie from the local player for the spot to show as placeable.
inline constexpr float PLACEMENT_REACH = 10.0f;
inline constexpr const char* PLACEMENT_HINT = "Left-click: place   R: rotate door   Right-click/Esc: cancel";

// On the footprint slab, with the kind and turn it was built for.
struct HouseGhost {
    game::HouseKind kind = game::HouseKind::House;
    bool rotated = false;
};

// On the slab's door marker.
struct HouseGhostDoor {};

// The footprint of a house of `kind` centred as near as whole tiles allow on the ground point (x, z).
game::Footprint ghost_footprint(game::HouseKind kind, bool rotated, float x, float z);

// The ground point under the cursor on the placement plane; nothing when the ray does not point down.
std::optional<glm::vec3> placement_point(const engine::ViewportCamera& view, glm::vec2 cursor);

// Placeable as the ghost shows it: the local player stands within reach of the footprint's centre and the
// map's placement rule allows the spot beside the standing houses.
bool ghost_placeable(const game::Footprint& fp, const std::optional<LocalPosition>& local,
                     const std::vector<game::Footprint>& houses);

using GhostSlabs = engine::Query<engine::Transform&, engine::MeshMaterial3d&, const HouseGhost&>;
using GhostDoors = engine::Query<engine::MeshMaterial3d&, engine::With<HouseGhostDoor>>;

// Every frame in the world while a placement is active and the asset catalogue exists.
void placement_system(engine::Commands& commands,
                      engine::Res<engine::ButtonInput<engine::MouseButton>> buttons,
                      engine::Res<engine::ButtonInput<engine::KeyCode>> keys,
                      engine::Res<engine::CursorState> cursor,
                      std::optional<engine::Res<engine::ui::UiContext>> ui, GameCameras cameras,
                      engine::Res<WorldState> world, engine::Res<Session> session, ActorQuery actors,
                      std::optional<engine::Res<WorldAssets>> assets, engine::Res<UiHovered> hovered,
                      engine::ResMut<PlacingDeed> placing, GhostSlabs slabs, GhostDoors doors,
                      engine::ResMut<engine::Assets<engine::Mesh>> meshes, engine::ResMut<NetClient> net);

}  // namespace client
