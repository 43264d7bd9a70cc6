#pragma once
#include <cstdint>

namespace engine {

class World;

enum class Visibility : std::uint8_t { Inherited, Hidden, Visible };

// Whether the entity is visible once its ancestors are taken into account; written by the propagation.
struct InheritedVisibility {
    bool visible = true;
    bool operator==(const InheritedVisibility&) const = default;
};

// Hidden hides the entity and everything below it that is Inherited; Visible shows it regardless of its
// ancestors; Inherited follows the parent (a root counts as visible). Entities in the tree without
// Visibility pass their parent's value through. Entities with Visibility get InheritedVisibility.
void propagate_visibility(World& world);

}  // namespace engine
