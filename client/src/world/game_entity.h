#pragma once

namespace client {

// Marks everything that belongs to one stay in the world; leaving the world despawns every marked entity
// with its descendants.
struct GameEntity {};

}  // namespace client
