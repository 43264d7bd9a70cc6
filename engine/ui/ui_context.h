#pragma once
// The UI's own resource: the plain tree mirrored from the node entities, the font, the pointer latch and
// this frame's draw data.

#include <cstddef>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/ecs/entity.h"
#include "engine/ecs/tick.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/font.h"
#include "engine/ui/interaction.h"
#include "engine/ui/tree.h"

namespace engine::ui {

struct UiContext {
    UiTree tree;
    std::unordered_map<Entity, NodeId> node_of;
    std::vector<Entity> entity_of;  // by node slot
    // The world tick of the mirror's last run over this tree (none before the first: then it copies
    // everything), and how many node entities that run looked at.
    std::optional<Tick> mirrored_at;
    std::size_t mirror_visits = 0;
    std::unique_ptr<Font> font;  // none when the font could not be loaded: texts measure as empty
    PointerLatch latch;
    DrawData draw;
    // Where roots are laid out, in logical pixels; taken from the window each frame when there is one.
    glm::vec2 viewport{1920.0f, 1080.0f};
    float scale_factor = 1.0f;
};

}  // namespace engine::ui
