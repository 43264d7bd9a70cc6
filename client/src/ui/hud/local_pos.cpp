/*
 * Finds the local player by a linear scan that compares player keys, and drops the height to give
 * a ground position.
 */
#include "ui/hud/local_pos.h"

namespace client {

std::optional<LocalPosition> local_pos(const Session& session, const ActorQuery& actors) {
    std::string key = session.char_key();
    for (const auto& [id, target] : actors) {
        const auto* player = std::get_if<EntityId::Player>(&id.value);
        if (player && player->key == key)
            return LocalPosition{std::move(key), {target.position.x, target.position.z}};
    }
    return std::nullopt;
}

}  // namespace client
