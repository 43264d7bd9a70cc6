#pragma once
// Which cameras draw what: an entity with RenderLayers puts itself and everything below it (down to a
// descendant with RenderLayers of its own) on those layers; a camera draws the meshes that share a layer
// with its `layers`. Entities outside any such tree are on the default layer, which every camera sees
// unless told otherwise. So a stage far from the world keeps its camera to its own meshes, and the world's
// camera never draws the stage.
#include <cstdint>

namespace engine {

class World;

inline constexpr std::uint32_t kDefaultRenderLayers = 1;  // layer 0

// A bit set of layers, set by the game on the root of what belongs to a layer.
struct RenderLayers {
    std::uint32_t mask = kDefaultRenderLayers;
};

// The layers an entity is drawn on, written by propagate_render_layers on every entity of a RenderLayers
// tree. An entity taken out of such a tree keeps what it was last given.
struct InheritedRenderLayers {
    std::uint32_t mask = kDefaultRenderLayers;
    bool operator==(const InheritedRenderLayers&) const = default;
};

// Walks only the trees below RenderLayers, so a world without layers costs nothing. Runs in PostUpdate.
void propagate_render_layers(World& world);

}  // namespace engine
