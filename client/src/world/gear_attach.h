#pragma once
// Gear on characters: every character model with GearAttach (the world's player characters, the preview
// heroes) gets the model of each equipped item hung on its bone (main hand on "hand_r", off hand on
// "hand_l", armour on the mounts of its slot), replaced only when a slot's item changes and moved to its
// grip in the frame after a grip is edited in the tools. Two-sided armour is then cut down to the parts of
// its mount's side.
#include <cstddef>
#include <string>
#include <string_view>

#include "engine/asset_data/assets.h"
#include "engine/assets/asset_server.h"
#include "engine/ecs/hierarchy.h"
#include "engine/ecs/name.h"
#include "engine/ecs/query.h"
#include "engine/ecs/system_param.h"
#include "engine/transform/transform.h"
#include "state/client_state.h"
#include "world/character_components.h"
#include "world/entity_id.h"
#include "world/grips.h"

namespace client {

// The main-hand model, by item name.
struct WeaponModel {
    std::string item;
};

// The off-hand model; `shield` when the item's hand kind is Shield.
struct OffhandModel {
    std::string item;
    bool shield = false;
};

// One armour model on one mount (a row of MOUNTS); `pruned` once the other side's parts are cut away,
// from the start on a whole mount.
struct WornPiece {
    std::string item;
    std::size_t mount = 0;
    bool pruned = false;
};

// The model of an item the item table knows ("models/items/<name in lower case>.glb", scene 0). Any other
// text gives an invalid handle and loads nothing, so no text from outside shapes a file path.
engine::Handle<engine::Scene> load_item(engine::AssetServer& server, std::string_view item);

// Whether a node name carries the side marker "_<side>" anywhere.
bool marked(std::string_view name, char side);

// Whether `candidate` lies below `ancestor` (not the ancestor itself).
bool is_descendant(engine::Entity ancestor, engine::Entity candidate,
                   const engine::Query<const engine::Parent&>& parents);

// Every frame: shown models follow their grips when one was edited; each character's anchors are found once
// its model has spawned (its built-in shield hidden); then, for a character just walked or whose equipment
// may have changed (its preview equipment, or the snapshot for a player), each slot whose wanted item
// differs from the shown one gets its models replaced, and the main hand sets or clears TwoHanded.
void weapon_attach_system(
    engine::Commands& commands, engine::Res<WorldState> world, engine::ResMut<engine::AssetServer> server,
    engine::Res<WeaponGrip> weapon_grip, engine::Res<ShieldGrip> shield_grip,
    engine::Res<DaggerGrip> dagger_grip, engine::Res<HeldGrips> held, engine::Res<WornGrips> worn,
    engine::Query<const engine::Name&> names, engine::Query<const engine::Children&> children,
    engine::Query<const engine::Parent&> parents,
    engine::Query<engine::Entity, const EntityId*, const PreviewEquipment*, GearAttach&> characters,
    engine::Query<engine::Entity, engine::Changed<PreviewEquipment>> changed_previews,
    engine::Query<engine::Entity, const WeaponModel&, engine::Transform&> weapons,
    engine::Query<engine::Entity, const OffhandModel&, engine::Transform&> offhands,
    engine::Query<engine::Entity, const WornPiece&, engine::Transform&> pieces);

// Every frame: each two-sided armour piece whose model has spawned is cut down once to the parts of its
// mount's side (unmarked parts on an unmarked mount).
void worn_prune_system(engine::Commands& commands, engine::Query<engine::Entity, WornPiece&> pieces,
                       engine::Query<const engine::Children&> children,
                       engine::Query<const engine::Name&> names);

}  // namespace client
