/*
 * Runs one house placement from the used deed to the server request, with its whole state in
 * PlacingDeed. A frame takes the cancel and turn keys first, then carries the cursor through a
 * camera ray to a point on the placement plane, to a whole-tile footprint, to a colour. The ghost
 * and the hint are built late, once the cursor has hit the ground, and are reused on later frames.
 * Steps that find no ground point return early, which leaves an existing ghost where it stood and
 * ignores a left click. Cancelling and sending both finish through end_placement.
 */
#include "world/placement.h"

#include <cmath>
#include <limits>
#include <numbers>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/ui/components.h"
#include "items/house_rules.h"
#include "map/island_map.h"
#include "proto/client_message.h"
#include "world/game_entity.h"
#include "world/house_plots.h"

namespace client {

namespace {

constexpr float GHOST_LIFT = 0.15f;  // above the ground at the footprint's centre
constexpr float SLAB_THICKNESS = 0.08f;
constexpr glm::vec3 DOOR_SIZE{0.55f, 0.14f, 0.55f};
// Half the slab's thickness (0.04) plus half the marker's height (0.07), so cuboids centred on
// their origins touch without overlapping. Change it together with those two sizes.
constexpr float DOOR_HEIGHT = 0.11f;
constexpr float DOOR_INSET = 0.35f;    // from the door edge of the slab
constexpr float TAVERN_DOOR_X = 1.5f;  // the tavern's door sits off its centre line
constexpr float HINT_MARGIN = 14.0f;   // from the left and bottom of the screen
constexpr float HINT_FONT_SIZE = 15.0f;

// Rounded half away from zero into the 32-bit range; not a number gives 0.
int32_t round_to_i32(float value) {
    if (std::isnan(value)) return 0;
    // The limits are compared as doubles because a float cannot hold 2147483647, and casting a
    // value outside the range would be undefined behaviour. Halves go outwards: 2.5 gives 3 and
    // -0.5 gives -1.
    const double rounded = std::round(static_cast<double>(value));
    if (rounded <= std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    if (rounded >= std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(rounded);
}

// The result's y is world z. Halving after the conversion keeps the half tile of odd sizes: x = 10
// with w = 3 gives 11.5.
glm::vec2 centre_of(const game::Footprint& fp) {
    return {static_cast<float>(fp.x) + static_cast<float>(fp.w) / 2.0f,
            static_cast<float>(fp.y) + static_cast<float>(fp.h) / 2.0f};
}

// Empties both handles so that the next placement builds its own ghost and hint. The kind and the
// turn stay as they were.
void end_placement(engine::Commands& commands, PlacingDeed& placing) {
    for (std::optional<engine::Entity>* part : {&placing.ghost, &placing.hint}) {
        if (*part) commands.entity(**part).despawn();
        part->reset();
    }
    placing.active = false;
}

engine::Entity spawn_ghost(engine::Commands& commands, engine::Assets<engine::Mesh>& meshes,
                           const PlacingDeed& placing, glm::vec3 at,
                           const engine::Handle<engine::StandardMaterial>& material) {
    // The unturned size is right here even for a turned house, because the transform below does
    // the turning. Swapping width and depth as ghost_footprint does would turn the slab twice.
    const game::HouseSize size = game::house_size(placing.kind);
    const auto width = static_cast<float>(size.width);
    const auto depth = static_cast<float>(size.depth);
    engine::Transform transform = engine::Transform::from_translation(at);
    if (placing.rotated)
        transform.rotation = glm::angleAxis(std::numbers::pi_v<float> / 2.0f, glm::vec3(0.0f, 1.0f, 0.0f));
    const engine::Entity slab =
        commands
            .spawn(HouseGhost{placing.kind, placing.rotated}, GameEntity{},
                   engine::Mesh3d{meshes.add(engine::make_cuboid({width, SLAB_THICKNESS, depth}))},
                   engine::MeshMaterial3d{material}, transform)
            .id();
    // Unturned, the door side is +z (south); the slab's turn carries it to +x (east).
    const float door_x = placing.kind == game::HouseKind::Tavern ? TAVERN_DOOR_X : 0.0f;
    // As a child the marker follows the slab's moves and its turn. For a slab 4 deep its centre
    // lies at z = 4 / 2 - 0.35 = 1.65. The turn also takes the tavern's x offset of 1.5 to 1.5
    // tiles towards -z.
    commands.entity(slab).spawn_child(
        HouseGhostDoor{}, engine::Mesh3d{meshes.add(engine::make_cuboid(DOOR_SIZE))},
        engine::MeshMaterial3d{material},
        engine::Transform::from_translation({door_x, DOOR_HEIGHT, depth / 2.0f - DOOR_INSET}));
    return slab;
}

engine::Entity spawn_hint(engine::Commands& commands) {
    engine::ui::Node node;
    node.position_type = engine::ui::PositionType::Absolute;
    node.inset.left = engine::ui::Val::px(HINT_MARGIN);
    node.inset.bottom = engine::ui::Val::px(HINT_MARGIN);
    engine::ui::Text text;
    text.text = PLACEMENT_HINT;
    text.font_size = HINT_FONT_SIZE;
    text.color = engine::ui::Color{1.0f, 1.0f, 1.0f, 0.85f};
    return commands.spawn(GameEntity{}, node, text).id();
}

}  // namespace

// Returns the corner with the smallest x and z, with the size already turned. For x = 10.3 a width
// of 4 starts at round(8.3) = 8 and is centred on 10, while a width of 3 starts at round(8.8) = 9
// and is centred on 10.5.
game::Footprint ghost_footprint(game::HouseKind kind, bool rotated, float x, float z) {
    game::HouseSize size = game::house_size(kind);
    if (rotated) std::swap(size.width, size.depth);
    const auto w = static_cast<float>(size.width);
    const auto d = static_cast<float>(size.depth);
    return {round_to_i32(x - w / 2.0f), round_to_i32(z - d / 2.0f), size.width, size.depth};
}

std::optional<glm::vec3> placement_point(const engine::ViewportCamera& view, glm::vec2 cursor) {
    const std::optional<engine::Ray3d> ray = engine::viewport_to_world(view, cursor);
    // A level ray would divide by zero below. The negated comparison also turns away a direction
    // that is not a number.
    if (!ray || !(ray->direction.y < 0.0f)) return std::nullopt;
    // Solves origin.y + t * direction.y = plane height. From a height of 20.5 with direction.y =
    // -0.8, t is -20 / -0.8 = 25.
    const float t = (PLACEMENT_PLANE_Y - ray->origin.y) / ray->direction.y;
    return ray->origin + t * ray->direction;
}

bool ghost_placeable(const game::Footprint& fp, const std::optional<LocalPosition>& local,
                     const std::vector<game::Footprint>& houses) {
    // Without a local player nothing is placeable. The distance is horizontal and runs to the
    // centre, not the nearest edge, with exactly 10 still in reach: from (50, 50), a 4 x 4
    // footprint at (55, 50) has its centre at (57, 52), about 7.3 away.
    return local && glm::distance(centre_of(fp), local->ground) <= PLACEMENT_REACH &&
           game::house_spot_valid(fp, houses);
}

void placement_system(engine::Commands& commands,
                      engine::Res<engine::ButtonInput<engine::MouseButton>> buttons,
                      engine::Res<engine::ButtonInput<engine::KeyCode>> keys,
                      engine::Res<engine::CursorState> cursor,
                      std::optional<engine::Res<engine::ui::UiContext>> ui, GameCameras cameras,
                      engine::Res<WorldState> world, engine::Res<Session> session, ActorQuery actors,
                      std::optional<engine::Res<WorldAssets>> assets, engine::Res<UiHovered> hovered,
                      engine::ResMut<PlacingDeed> placing, GhostSlabs slabs, GhostDoors doors,
                      engine::ResMut<engine::Assets<engine::Mesh>> meshes, engine::ResMut<NetClient> net) {
    if (!assets || !placing.get().active) return;

    // 1. The right click that used the deed does not cancel what it started.
    if (placing->just_started) {
        // This first frame skips the Escape check too; cancelling works from the next frame on.
        placing->just_started = false;
    } else if (keys->just_pressed(engine::KeyCode::Escape) ||
               buttons->just_pressed(engine::MouseButton::Right)) {
        // Returning here keeps a left click in the same frame from sending a request for the
        // cancelled house.
        end_placement(commands, *placing);
        return;
    }

    // 2. R turns the door; a ghost built for another turn or kind (a second deed used meanwhile) is rebuilt.
    if (keys->just_pressed(engine::KeyCode::KeyR)) placing->rotated = !placing->rotated;
    if (placing->ghost) {
        // The stored handle can outlive its entity, so it is looked up before use. A slab that is
        // gone is merely forgotten; one built for other settings is despawned first. Either way
        // step 7 builds the replacement.
        const auto slab = slabs.get(*placing->ghost);
        if (!slab) {
            placing->ghost.reset();
        } else if (const HouseGhost& built = std::get<2>(*slab);
                   built.kind != placing->kind || built.rotated != placing->rotated) {
            commands.entity(*placing->ghost).despawn();
            placing->ghost.reset();
        }
    }

    // 3. The ground point under the cursor.
    if (!ui) return;
    const std::optional<glm::vec2> at = cursor_in_window(*cursor, **ui);
    if (!at) return;
    const std::optional<engine::ViewportCamera> view = game_view(cameras, **ui);
    if (!view) return;
    const std::optional<glm::vec3> hit = placement_point(*view, *at);
    if (!hit) return;

    // 4-6. The footprint there and its colour.
    const game::Footprint fp = ghost_footprint(placing->kind, placing->rotated, hit->x, hit->z);
    const glm::vec2 centre = centre_of(fp);
    // Judged again on each frame that gets this far, since the player may walk and houses may
    // appear while the cursor rests.
    const bool placeable =
        ghost_placeable(fp, local_pos(*session, actors), house_footprints(world->snapshot.houses));
    const auto& material = placeable ? (*assets)->ghost_valid_material : (*assets)->ghost_invalid_material;
    // Taken from the footprint's centre rather than the hit point, so the ghost moves in whole
    // tiles and matches what a click would send. The height is that of the real ground, not of the
    // flat plane used for the cursor.
    const glm::vec3 position(centre.x, game::ground_height(centre.x, centre.y) + GHOST_LIFT, centre.y);

    // 7. Move and recolour the ghost, or build it.
    if (placing->ghost) {
        // The lookup can be used unchecked because step 2 has dropped a handle whose slab no
        // longer exists.
        auto [transform, slab_material, built] = *slabs.get(*placing->ghost);
        transform.translation = position;
        slab_material.handle = material;
        for (engine::MeshMaterial3d& door : doors) door.handle = material;
    } else {
        placing->ghost = spawn_ghost(commands, *meshes, *placing, position, material);
    }

    // 8. The hint.
    if (!placing->hint) placing->hint = spawn_hint(commands);

    // 9. A left click asks for the house, whatever the colour; the server decides.
    if (buttons->just_pressed(engine::MouseButton::Left) && !hovered->value) {
        const game::HouseFacing facing =
            placing->rotated ? game::HouseFacing::East : game::HouseFacing::South;
        // Sends the same corner and turn the ghost has just been shown with; fp.y is a tile along
        // z.
        net->send(game::ClientMessage::PlaceHouse{fp.x, fp.y, placing->kind, facing});
        // Placing ends without waiting for an answer, so a refused request does not bring the
        // ghost back.
        end_placement(commands, *placing);
    }
}

}  // namespace client
