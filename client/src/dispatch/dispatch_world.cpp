// World snapshots, chat lines and combat effects.
#include <algorithm>
#include <utility>

#include "dispatch/apply_message.h"

namespace client {

using game::ServerMessage;

// A full snapshot rebuilds the chat list from the server's lines and the client's extras; a
// partial one leaves chat alone and may lean on the stored houses and chest.
void apply(ApplyContext& c, ServerMessage::WorldState& m) {
    DispatchTargets& t = c.t;
    game::WorldSnapshot& snapshot = m.data;
    const game::WorldSnapshot& stored = t.world.snapshot;
    if (snapshot.full) {
        // extras itself is kept, so its lines are merged again at the next full snapshot. With
        // server times 10 and 12 and own times 11 and 12, the result is 10, 11, 12 (server), 12
        // (own).
        std::vector<game::ChatEntry> lines = std::exchange(snapshot.chat_log, {});
        lines.insert(lines.end(), t.extras.lines.begin(), t.extras.lines.end());
        // Stable: the server's lines stay ahead of the client's own lines of the same second.
        std::stable_sort(lines.begin(), lines.end(),
                         [](const auto& a, const auto& b) { return a.time < b.time; });
        trim_to_newest(lines);
        t.chat.lines = std::move(lines);
        c.r.touched.chat = true;
    } else {
        // An equal revision means the stored houses still hold, so they are copied in. This must
        // come before the move below, because stored refers to the snapshot being replaced.
        if (snapshot.houses_rev == stored.houses_rev) snapshot.houses = stored.houses;
        if (snapshot.chest_rev == stored.chest_rev) snapshot.chest = stored.chest;
    }
    t.depleted.tiles.clear();
    // Read before the snapshot is moved away.
    for (const auto& node : snapshot.depleted_nodes) t.depleted.tiles.emplace(node.tx, node.ty);
    t.world.snapshot = std::move(snapshot);
    t.world.received = true;
    ++t.world.rev;
    c.r.touched.depleted = c.r.touched.world = true;
}

void apply(ApplyContext& c, ServerMessage::Chat& m) {
    game::ChatEntry line{std::move(m.sender), std::move(m.text), m.time};
    if (m.private_) {
        // Private lines go to extras too, so that the next full snapshot does not lose them. This
        // one is copied because the line is moved into chat below.
        c.t.extras.lines.push_back(line);
        trim_to_newest(c.t.extras.lines);
        c.r.touched.extras = true;
    }
    c.t.chat.lines.push_back(std::move(line));
    trim_to_newest(c.t.chat.lines);
    c.r.touched.chat = true;
}

// Effects are built in place: moving a whole FxEvent trips a false -Wmaybe-uninitialized in GCC 12.
void apply(ApplyContext& c, ServerMessage::Attack& m) {
    // Effects have no Touched field; they collect in the list that dispatch_net sends on.
    c.t.fx.emplace_back().value.emplace<FxEvent::Attack>(
        FxEvent::Attack{m.attacker_type, std::move(m.attacker_id), m.attacker_pos, m.target_pos, m.damage});
}

void apply(ApplyContext& c, ServerMessage::Heal& m) {
    c.t.fx.emplace_back().value.emplace<FxEvent::Heal>(FxEvent::Heal{m.target_pos, m.amount});
}

void apply(ApplyContext& c, ServerMessage::Xp& m) {
    c.t.fx.emplace_back().value.emplace<FxEvent::Xp>(FxEvent::Xp{m.target_pos, m.amount});
}

}  // namespace client
