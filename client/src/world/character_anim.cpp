/*
 * Chooses and switches the clip each animated character plays. trigger_attack_anims turns attack
 * events into a flag in AnimCtl, and animate_walks consumes that flag. On first finding a
 * character's animation player, animate_walks also builds the graph and fills the slot nodes that
 * the clip choice reads. An attack holds off other clips until its time is up; after that
 * wanted_clip decides from the character's situation, and a clip is started only when the state
 * changes.
 */
#include "world/character_anim.h"

#include <algorithm>
#include <charconv>
#include <vector>

namespace client {

namespace {

using engine::AnimationNodeIndex;
using engine::Entity;

// The first slot of the list whose clip has a node.
std::optional<AnimationNodeIndex> first_of(const AnimCtl& ctl, std::initializer_list<AnimSlot> slots) {
    for (const AnimSlot slot : slots) {
        if (ctl.nodes[slot]) return ctl.nodes[slot];
    }
    return std::nullopt;
}

// Depth first below the character, last child first; the model's entity with an animation player.
std::optional<Entity> find_player(Entity character, const engine::Query<const engine::Children&>& children,
                                  const engine::Query<engine::AnimationPlayer&>& players) {
    // The character itself is not tested, only its descendants. Taking from the back of the stack
    // is what makes the last child come first.
    std::vector<Entity> stack;
    if (const engine::Children* top = children.get(character)) stack.assign(top->begin(), top->end());
    while (!stack.empty()) {
        const Entity e = stack.back();
        stack.pop_back();
        if (players.contains(e)) return e;
        if (const engine::Children* kids = children.get(e))
            stack.insert(stack.end(), kids->begin(), kids->end());
    }
    return std::nullopt;
}

// One graph node per slot that has a clip, in slot order.
engine::Handle<engine::AnimationGraph> build_graph(AnimCtl& ctl, const AnimClips& clips,
                                                   engine::Assets<engine::AnimationGraph>& graphs) {
    // Graph nodes exist only for valid clips, so node positions and slot numbers differ. With
    // clips in slots 0, 2 and 5, these slots get built nodes 0, 1 and 2; the loop below must apply
    // the same validity test to stay in step.
    std::vector<engine::Handle<engine::AnimationClip>> present;
    for (const auto& clip : clips.slots) {
        if (clip.is_valid()) present.push_back(clip);
    }
    engine::AnimationGraphFromClips built = engine::animation_graph_from_clips(present);
    std::size_t next = 0;
    for (std::size_t slot = 0; slot < ANIM_SLOT_COUNT; ++slot) {
        ctl.nodes[slot] = clips.slots[slot].is_valid() ? std::optional(built.nodes[next++]) : std::nullopt;
    }
    return graphs.add(std::move(built.graph));
}

void start(engine::AnimationPlayer& player, AnimationNodeIndex node, bool repeat) {
    engine::stop_all(player);
    engine::play(player, node).repeat = repeat;
}

}  // namespace

// The state names the situation even when a fallback supplies the node: a seated character without
// a seated clip gets Seated with the idle node. Seated outranks moving, which outranks the
// two-handed stance.
WantedClip wanted_clip(const AnimCtl& ctl, bool seated, bool moving, bool two_handed) {
    if (seated) return {AnimState::Seated, first_of(ctl, {ANIM_SEATED, ANIM_IDLE, ANIM_WALK})};
    if (moving) return {AnimState::Walk, ctl.nodes[ANIM_WALK]};
    if (two_handed) {
        return {AnimState::TwoHandedIdle, first_of(ctl, {ANIM_TWO_HANDED_IDLE, ANIM_IDLE, ANIM_WALK})};
    }
    return {AnimState::Idle, first_of(ctl, {ANIM_IDLE, ANIM_WALK})};
}

void animate_walks(engine::Commands& commands, engine::ResMut<engine::Assets<engine::AnimationGraph>> graphs,
                   engine::Res<engine::Time> time, engine::Query<const engine::Children&> children,
                   engine::Query<engine::AnimationPlayer&> players,
                   engine::Query<engine::Entity, AnimCtl&, const AnimClips&, const Moving&, const Seated*,
                                 engine::Has<TwoHanded>>
                       characters) {
    const auto now = static_cast<float>(time->elapsed);
    for (auto [character, ctl, clips, moving, seated, two_handed] : characters) {
        // The search repeats each frame until it succeeds, then the graph is built once; clips
        // changed in AnimClips afterwards are not picked up.
        if (!ctl.player) {
            ctl.player = find_player(character, children, players);
            if (!ctl.player) continue;  // the model has not spawned yet
            commands.entity(*ctl.player)
                .insert(engine::AnimationGraphHandle{build_graph(ctl, clips, *graphs)});
        }
        // Every fallback list in wanted_clip ends in the walk clip, so requiring it here
        // guarantees a node below. The contains test covers the dereferenced players.get calls
        // that follow.
        if (!ctl.nodes[ANIM_WALK] || !players.contains(*ctl.player)) continue;

        if (ctl.attack) {
            // Cleared even if no attack clip exists, so the request is dropped rather than
            // retried. A request during a running attack restarts it: one at 10.0 and another at
            // 10.3 hold until 10.75.
            ctl.attack = false;
            const auto node =
                two_handed ? first_of(ctl, {ANIM_TWO_HANDED_ATTACK, ANIM_ATTACK}) : ctl.nodes[ANIM_ATTACK];
            if (node) {
                start(*players.get(*ctl.player), *node, false);
                ctl.attack_until = now + ATTACK_SECONDS;
                ctl.state = AnimState::Attack;
            }
        }
        if (ctl.state == AnimState::Attack) {
            if (ctl.attack_until > now) continue;
            engine::stop_all(*players.get(*ctl.player));
            // wanted_clip never returns Nothing, so the comparison below is sure to differ and the
            // next clip starts in this same frame.
            ctl.state = AnimState::Nothing;
        }
        const WantedClip wanted = wanted_clip(ctl, seated && seated->value, moving.moving, two_handed);
        // Comparing states lets a looping clip run on instead of being started again every frame.
        if (wanted.state == ctl.state || !wanted.node) continue;
        start(*players.get(*ctl.player), *wanted.node, true);
        ctl.state = wanted.state;
    }
}

std::optional<uint32_t> parse_mob_id(std::string_view text) {
    // std::from_chars accepts no leading plus, so it is removed first. "+12" gives 12; "++1", "+"
    // and "-1" fail the digit test, and 4294967296 fails as out of range.
    if (text.starts_with('+')) text.remove_prefix(1);
    if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    uint32_t id = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return id;
}

void trigger_attack_anims(engine::MessageReader<FxEvent> fx,
                          engine::Query<const EntityId&, AnimCtl&> actors) {
    // Gathering the attackers first means one pass over the actors however many events arrived;
    // repeated attacks by one actor simply set its flag again.
    std::vector<EntityId> attackers;
    for (const FxEvent& event : fx.read()) {
        const auto* attack = std::get_if<FxEvent::Attack>(&event.value);
        if (attack == nullptr) continue;
        if (attack->attacker_type == game::TargetType::Player) {
            attackers.emplace_back(EntityId::Player{attack->attacker_id});
        } else if (attack->attacker_type == game::TargetType::Mob) {
            if (const auto id = parse_mob_id(attack->attacker_id)) attackers.emplace_back(EntityId::Mob{*id});
        }
    }
    if (attackers.empty()) return;
    for (auto [id, ctl] : actors) {
        if (std::find(attackers.begin(), attackers.end(), id) != attackers.end()) ctl.attack = true;
    }
}

}  // namespace client
