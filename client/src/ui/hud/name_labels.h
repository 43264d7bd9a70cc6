#pragma once
// The floating name labels over the world's actors: every actor but the local player gets one, placed each
// frame where a point above it lands on the screen through the game camera, and removed once the actor is
// gone.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/app/app.h"
#include "engine/render/camera.h"
#include "engine/transform/transform.h"
#include "engine/ui/components.h"
#include "engine/ui/ui_context.h"
#include "proto/records.h"
#include "state/client_state.h"
#include "state/session.h"
#include "ui/hud/hud_nodes.h"
#include "ui/hud/world_labels.h"
#include "world/entity_id.h"
#include "world/game_camera.h"

namespace client {

struct WorldLabel {};  // one actor's label node

inline constexpr float LABEL_RISE = 2.0f;         // world units above an actor
inline constexpr float HOUSE_LABEL_RISE = 3.4f;   // above a house
inline constexpr float LABEL_SHIFT_LEFT = 40.0f;  // pixels left of the projected point
inline constexpr float LABEL_FONT_SIZE = 14.0f;

// What an actor's label says, from the snapshot: "Ann [7]" for a player, the name of a mob, NPC or corpse,
// "Bob's Chapel" for a house, "Trade Chest"; empty for a resource node or an actor the snapshot lacks.
std::string label_text(const EntityId& id, const game::WorldSnapshot& world);

// A label whose point lies farther than this outside the window is hidden rather than moved: it could not
// be seen there, and the UI then places only what can be.
inline constexpr float LABEL_CULL_MARGIN = 512.0f;

// Which labels were placed in the current frame, so those of vanished actors can be found.
struct LabelsSeen {
    struct Stamp {
        engine::Entity label;
        uint64_t frame = 0;
    };
    uint64_t frame = 0;
    std::vector<Stamp> by_index;  // by the label entity's index: the last frame its actor was seen
};

using LabelCameras = engine::Query<const engine::Camera&, const engine::Transform&, engine::With<GameCamera>>;
using LabelNodes =
    engine::Query<engine::Entity, const engine::ui::Node&, const engine::ui::Text&, engine::With<WorldLabel>>;

// Every frame in the world, with exactly one game camera and one label layer (and the UI). Texts are
// looked at again only when the snapshot changed.
void update_world_labels(engine::Commands& commands, engine::Res<WorldState> world,
                         engine::Res<Session> session,
                         engine::Query<const EntityId&, const RenderTarget&> actors, LabelCameras cameras,
                         engine::Query<engine::Entity, engine::With<WorldLabelLayer>> layers,
                         std::optional<engine::Res<engine::ui::UiContext>> ui,
                         engine::ResMut<WorldLabels> labels, LabelNodes label_nodes,
                         engine::Query<engine::ui::Node&, engine::With<WorldLabel>> writable_nodes,
                         engine::Query<engine::ui::Text&, engine::With<WorldLabel>> writable_texts,
                         engine::Local<LabelsSeen> seen);

}  // namespace client
