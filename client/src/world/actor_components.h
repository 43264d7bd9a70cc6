#pragma once
// What an actor of the world carries besides its EntityId and RenderTarget (entity_id.h).

namespace client {

// The server's facing of an actor, radians about the vertical axis, that its drawn facing turns towards.
struct YawTarget {
    float value = 0.0f;
};

// Walk flag of players and mobs for the animation; `timer` counts the seconds since the server position
// last changed.
struct Moving {
    bool moving = false;
    float timer = 0.0f;
};

// A player character sits, as the snapshot says.
struct Seated {
    bool value = false;
};

// Marks the actor of the logged-in character, which the camera follows.
struct LocalPlayer {};

// The ground height under a corpse, on which the lowest point of its model rests.
struct CorpseGround {
    float ground_y = 0.0f;
};

// Progress, 0 to 1, of a fresh corpse's fall onto its back.
struct CorpseTumble {
    float t = 0.0f;
};

}  // namespace client
