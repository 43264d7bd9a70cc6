#pragma once
// Bounds of spawned models, readable without the renderer: the scene spawner puts a MeshBounds on every
// mesh entity it makes, so game code can ground, pick or frame a model from its meshes' boxes.
#include <optional>

#include "engine/asset_data/mesh.h"
#include "engine/ecs/hierarchy.h"
#include "engine/ecs/system_param.h"
#include "engine/transform/transform.h"

namespace engine {

// Component: the box around the entity's mesh in the mesh's own coordinates. Skinned meshes keep their
// bind pose's box.
struct MeshBounds {
    Aabb local;
};

// The mesh's box placed by its global transform.
inline Aabb world_bounds(const MeshBounds& bounds, const GlobalTransform& global) {
    return transform_aabb(bounds.local, global.matrix);
}

// The box around the world bounds of every descendant of `root` that has both, or nothing when none has.
// The root's own mesh, if any, is left out: a model's meshes hang below the entity that carries it.
std::optional<Aabb> model_world_bounds(Entity root, const Query<const Children&>& children,
                                       const Query<const MeshBounds&, const GlobalTransform&>& meshes);

}  // namespace engine
