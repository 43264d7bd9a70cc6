/*
 * Keeps the item models hanging on a character's bones in step with its equipment. The attach
 * system walks a character's model once to find the bones, then compares wanted item names with
 * those last shown, held in GearAttach; a slot that differs loses its old models and gets new ones
 * as children of its bones. Old models are found through their marker components and parent links.
 * The prune system then works on armour pieces whose scene has spawned and removes nodes that
 * belong to another side. Both systems share the mount table, whose row index is stored on each
 * piece.
 */
#include "world/gear_attach.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "engine/log/log.h"
#include "engine/scene/scene_spawner.h"
#include "engine/transform/visibility.h"
#include "items/item_def.h"
#include "items/item_table.h"

namespace client {

namespace {

using engine::Entity;
using game::EquipSlot;

constexpr std::string_view LOG_TARGET = "client::gear";

// Node names the walk looks for, compared exactly. A mount whose bone is not listed here finds no
// anchor, and its piece is not spawned.
constexpr std::array<std::string_view, 7> ANCHOR_NAMES = {
    "neck", "hips", "hand_l", "hand_r", "spine_pivot", "leg_l_pivot", "leg_r_pivot",
};
// The hero models' own shield, which the gear replaces.
constexpr std::array<std::string_view, 3> BUILT_IN_SHIELD = {"shield", "shield_rim", "shield_boss"};

constexpr std::string_view MAIN_HAND_BONE = "hand_r";
constexpr std::string_view OFF_HAND_BONE = "hand_l";

// The slots that have mounts, each with its rows of MOUNTS in table order.
struct SlotGroup {
    EquipSlot slot;
    std::vector<std::size_t> rows;
};

// Built from MOUNTS on the first call and reused after that. Rows for slots A, B, A give A the
// rows 0 and 2 and B the row 1, so groups stand in order of first appearance.
const std::vector<SlotGroup>& worn_groups() {
    static const std::vector<SlotGroup> groups = [] {
        std::vector<SlotGroup> out;
        for (std::size_t row = 0; row < MOUNTS.size(); ++row) {
            const EquipSlot slot = MOUNTS[row].slot;
            auto group =
                std::find_if(out.begin(), out.end(), [slot](const SlotGroup& g) { return g.slot == slot; });
            // The iterator is taken from insert because growing the vector can invalidate the old
            // one.
            if (group == out.end()) group = out.insert(out.end(), SlotGroup{slot, {}});
            group->rows.push_back(row);
        }
        return out;
    }();
    return groups;
}

std::string lower_ascii(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; });
    return out;
}

// A missing map and a missing key both read as an empty slot. The view points into the map, so it
// must not outlive a change to that entry.
template <class Map>
std::string_view entry_or_empty(const Map* map, std::string_view key) {
    if (!map) return {};
    const auto it = map->find(key);
    return it == map->end() ? std::string_view{} : std::string_view(it->second);
}

// What a slot should show against what it shows. A name the item table does not know is nothing. The raw
// name equal to the shown one settles it without the table: only known names are ever shown.
struct SlotChange {
    // Read the item only when this is true; an unchanged slot may leave it null although something
    // is shown.
    bool changed = false;
    const game::ItemDef* item = nullptr;  // the wanted item; null for nothing
};

SlotChange slot_change(const game::EquipmentMap* equipment, const GearAttach& gear, std::string_view key) {
    const std::string_view raw = entry_or_empty(equipment, key);
    const std::string_view shown = entry_or_empty(&gear.shown, key);
    if (raw == shown) return {};
    const game::ItemDef* item = raw.empty() ? nullptr : game::item_by_name(raw);
    // With "Axe" shown, an unknown raw name gives a null item and an empty wanted name, so the
    // slot is cleared. With nothing shown, the same unknown name counts as no change, and the slot
    // is not rebuilt again and again.
    const std::string_view wanted = item ? std::string_view(item->name) : std::string_view{};
    return {wanted != shown, item};
}

// The anchors below the character, depth first, last child first; the built-in shield is hidden.
void walk_model(engine::Commands& commands, Entity character, GearAttach& gear,
                const engine::Query<const engine::Name&>& names,
                const engine::Query<const engine::Children&>& children) {
    // The explicit stack starts with the character's children, so the character's own name is not
    // tested.
    std::vector<Entity> stack;
    if (const engine::Children* top = children.get(character)) stack.assign(top->begin(), top->end());
    while (!stack.empty()) {
        const Entity e = stack.back();
        stack.pop_back();
        if (const engine::Name* name = names.get(e)) {
            const auto anchor = std::find(ANCHOR_NAMES.begin(), ANCHOR_NAMES.end(), name->value);
            // If two nodes share a bone name, the one visited last stays in the map.
            if (anchor != ANCHOR_NAMES.end()) gear.anchors[*anchor] = e;
            if (std::find(BUILT_IN_SHIELD.begin(), BUILT_IN_SHIELD.end(), name->value) !=
                BUILT_IN_SHIELD.end())
                commands.entity(e).insert(engine::Visibility::Hidden);
        }
        if (const engine::Children* kids = children.get(e))
            stack.insert(stack.end(), kids->begin(), kids->end());
    }
    std::string found;
    for (const auto& [name, entity] : gear.anchors)
        found += fmt::format("{}\"{}\"", found.empty() ? "" : ", ", name);
    engine::log::info(LOG_TARGET, "gear_walk: anchors=[{}]", found);
}

std::optional<Entity> anchor(const GearAttach& gear, std::string_view bone) {
    const auto it = gear.anchors.find(bone);
    return it == gear.anchors.end() ? std::nullopt : std::optional(it->second);
}

// Despawns the models of one query that hang below the character and pass `which`.
template <class Models, class Which>
void despawn_models_below(engine::Commands& commands, Entity character, const Models& models,
                          const engine::Query<const engine::Parent&>& parents, Which&& which) {
    // Models of other characters are in the same query, so the parent links decide whose they are.
    // The filter runs first and spares the climb for models it rejects.
    for (auto [e, model, transform] : models) {
        if (which(model) && is_descendant(character, e, parents)) commands.entity(e).despawn();
    }
}

// Writes the transform only when the grip moved, so an unchanged model is not marked changed.
void keep_at(engine::Transform& transform, const Grip& grip) {
    const engine::Transform want = grip_transform(grip);
    if (!(transform == want)) transform = want;
}

}  // namespace

// An item named "Iron_Axe" loads "models/items/iron_axe.glb#Scene0"; the path is built from the
// table's name rather than from the text passed in.
engine::Handle<engine::Scene> load_item(engine::AssetServer& server, std::string_view item) {
    const game::ItemDef* def = game::item_by_name(item);
    if (!def) return {};
    return server.load<engine::Scene>(fmt::format("models/items/{}.glb#Scene0", lower_ascii(def->name)));
}

bool marked(std::string_view name, char side) {
    // The two characters have no terminating zero, so the view needs its explicit length. The
    // match is a plain substring search: "boot_l_sole" counts as left, and so does "pad_lower".
    const char marker[] = {'_', side};
    return name.find(std::string_view(marker, 2)) != std::string_view::npos;
}

bool is_descendant(Entity ancestor, Entity candidate, const engine::Query<const engine::Parent&>& parents) {
    // Up the parent links: a model's depth is small, the character's tree is not.
    const engine::Parent* up = parents.get(candidate);
    // The search starts at the parent, so an entity is not its own descendant. The depth limit
    // ends the climb if the links ever form a loop.
    for (std::size_t depth = 0; up && depth < 4096; ++depth) {
        if (up->entity == ancestor) return true;
        up = parents.get(up->entity);
    }
    return false;
}

void weapon_attach_system(
    engine::Commands& commands, engine::Res<WorldState> world, engine::ResMut<engine::AssetServer> server,
    engine::Res<WeaponGrip> weapon_grip, engine::Res<ShieldGrip> shield_grip,
    engine::Res<DaggerGrip> dagger_grip, engine::Res<HeldGrips> held, engine::Res<WornGrips> worn,
    engine::Query<const engine::Name&> names, engine::Query<const engine::Children&> children,
    engine::Query<const engine::Parent&> parents,
    engine::Query<Entity, const EntityId*, const PreviewEquipment*, GearAttach&> characters,
    engine::Query<Entity, engine::Changed<PreviewEquipment>> changed_previews,
    engine::Query<Entity, const WeaponModel&, engine::Transform&> weapons,
    engine::Query<Entity, const OffhandModel&, engine::Transform&> offhands,
    engine::Query<Entity, const WornPiece&, engine::Transform&> pieces) {
    // 1. Shown models follow their grips. Each is spawned at its grip, so only an edited grip moves one.
    if (weapon_grip.is_changed() || shield_grip.is_changed() || dagger_grip.is_changed() ||
        held.is_changed() || worn.is_changed()) {
        for (auto [e, model, transform] : weapons)
            keep_at(transform, held_grip(*held, model.item, MAIN_HAND_BONE, weapon_grip->grip));
        for (auto [e, model, transform] : offhands)
            keep_at(transform, held_grip(*held, model.item, OFF_HAND_BONE,
                                         model.shield ? shield_grip->grip : dagger_grip->grip));
        for (auto [e, piece, transform] : pieces) {
            if (piece.mount < MOUNTS.size())
                keep_at(transform, worn_grip(*worn, piece.item, MOUNTS[piece.mount]));
        }
    }

    const bool snapshot_changed = world.is_changed();
    for (auto [character, id, preview, gear] : characters) {
        bool just_walked = false;
        if (!gear.walked) {
            if (!children.contains(character)) continue;  // the model has not spawned yet
            // The walk is not repeated while this is set, so bones added below the character later
            // are not picked up. It is set only after children exist, which lets a character
            // without a model be tried again.
            gear.walked = true;
            // A freshly walked model must be compared at once, because its equipment may have last
            // changed before the model spawned.
            just_walked = true;
            walk_model(commands, character, gear, names, children);
        }
        // The slots can only differ from what is shown once the equipment they come from has changed.
        if (!just_walked && (preview ? !changed_previews.contains(character) : !snapshot_changed)) continue;

        // Stays null for a character that is neither a preview nor a player found in the snapshot;
        // every slot then reads as empty and its shown models are removed.
        const game::EquipmentMap* equipment = nullptr;
        if (preview) {
            equipment = &preview->equipment;
        } else if (const auto* player = id ? std::get_if<EntityId::Player>(&id->value) : nullptr) {
            const auto found = world->snapshot.characters.find(player->key);
            if (found != world->snapshot.characters.end()) equipment = &found->second.equipment;
        }

        // Main hand.
        const std::string_view main_key = game::equip_slot_key(EquipSlot::MainHand);
        if (const SlotChange main = slot_change(equipment, gear, main_key); main.changed) {
            // Recorded even when the bone is missing, so the slot is not tried again until its
            // item changes.
            gear.shown[main_key] = main.item ? main.item->name : std::string();
            // Depends on the item alone and comes before the bone lookup, so the component is set
            // even on a model without that bone.
            if (main.item && main.item->two_handed) {
                commands.entity(character).insert(TwoHanded{});
            } else {
                commands.entity(character).remove<TwoHanded>();
            }
            // Runs before the new spawn, so the replacement cannot be among the models removed.
            despawn_models_below(commands, character, weapons, parents,
                                 [](const WeaponModel&) { return true; });
            const std::optional<Entity> hand = anchor(gear, MAIN_HAND_BONE);
            if (main.item && hand) {
                const Grip grip = held_grip(*held, main.item->name, MAIN_HAND_BONE, weapon_grip->grip);
                commands.entity(*hand).spawn_child(WeaponModel{main.item->name},
                                                   engine::SceneRoot{load_item(*server, main.item->name)},
                                                   grip_transform(grip));
            }
        }

        // Off hand, the same whether or not the main hand is two-handed.
        const std::string_view off_key = game::equip_slot_key(EquipSlot::OffHand);
        if (const SlotChange off = slot_change(equipment, gear, off_key); off.changed) {
            gear.shown[off_key] = off.item ? off.item->name : std::string();
            despawn_models_below(commands, character, offhands, parents,
                                 [](const OffhandModel&) { return true; });
            const std::optional<Entity> hand = anchor(gear, OFF_HAND_BONE);
            if (off.item && hand) {
                // The kind picks the grip now and is stored on the model, so a later grip edit can
                // choose the same one without the item table.
                const bool shield = off.item->hand_kind == game::HandKind::Shield;
                const Grip grip = held_grip(*held, off.item->name, OFF_HAND_BONE,
                                            shield ? shield_grip->grip : dagger_grip->grip);
                commands.entity(*hand).spawn_child(OffhandModel{off.item->name, shield},
                                                   engine::SceneRoot{load_item(*server, off.item->name)},
                                                   grip_transform(grip));
            }
        }

        // Worn slots: one model per mount of the slot.
        for (const SlotGroup& group : worn_groups()) {
            const std::string_view key = game::equip_slot_key(group.slot);
            const SlotChange worn_change = slot_change(equipment, gear, key);
            if (!worn_change.changed) continue;
            gear.shown[key] = worn_change.item ? worn_change.item->name : std::string();
            // Pieces of other slots hang below the same character, so the mount's slot picks out
            // the ones to replace.
            despawn_models_below(commands, character, pieces, parents, [&group](const WornPiece& piece) {
                return piece.mount < MOUNTS.size() && MOUNTS[piece.mount].slot == group.slot;
            });
            if (!worn_change.item) continue;
            const std::string& name = worn_change.item->name;
            for (const std::size_t row : group.rows) {
                const Mount& mount = MOUNTS[row];
                const std::optional<Entity> bone = anchor(gear, mount.bone);
                if (!bone) {
                    engine::log::info(LOG_TARGET, "gear_mount: no anchor '{}' for {} ({})", mount.bone, name,
                                      key);
                    // Only this mount is skipped; the item's remaining mounts still get their
                    // models.
                    continue;
                }
                // Each mount gets the whole scene, and the stored row tells worn_prune_system
                // which side to keep. A Whole mount starts as pruned because nothing is to be
                // removed from it.
                commands.entity(*bone).spawn_child(WornPiece{name, row, mount.side == MountSide::Whole},
                                                   engine::SceneRoot{load_item(*server, name)},
                                                   grip_transform(worn_grip(*worn, name, mount)));
            }
        }
    }
}

void worn_prune_system(engine::Commands& commands, engine::Query<Entity, WornPiece&> pieces,
                       engine::Query<const engine::Children&> children,
                       engine::Query<const engine::Name&> names) {
    for (auto [piece_entity, piece] : pieces) {
        if (piece.pruned) continue;
        const engine::Children* top = children.get(piece_entity);
        if (!top) continue;  // the item's scene has not spawned yet
        // A row outside MOUNTS counts as Whole, which drops nothing.
        const MountSide side = piece.mount < MOUNTS.size() ? MOUNTS[piece.mount].side : MountSide::Whole;
        const char own = side == MountSide::Right ? 'r' : 'l';
        const char other = side == MountSide::Right ? 'l' : 'r';

        // Whether a node stays, and the flag its children inherit (they lie below a node of the own side).
        auto keeps = [&](Entity node, const std::string& name, bool below_own) -> std::optional<bool> {
            // Below a part of the own side, unmarked nodes are kept: on a Left mount "boot_l"
            // keeps its child "buckle" but loses its child "strap_r".
            if (below_own) {
                if (side == MountSide::Unmarked) {
                    if (marked(name, 'l') || marked(name, 'r')) return std::nullopt;
                } else if (marked(name, other)) {
                    return std::nullopt;
                }
                return true;
            }
            switch (side) {
                case MountSide::Whole:
                    return false;
                case MountSide::Unmarked:
                    if (marked(name, 'l') || marked(name, 'r')) return std::nullopt;
                    return false;
                case MountSide::Left:
                case MountSide::Right: {
                    // Tested before the own marker, so a name with both markers is dropped.
                    if (marked(name, other)) return std::nullopt;
                    if (marked(name, own)) return true;
                    // An unmarked node stays only as the way to a part of the own side.
                    const engine::Children* kids = children.get(node);
                    // Looks at direct children only: on a Left mount an unmarked node with a child
                    // "boot_l" stays, but one whose nearest "boot_l" lies two levels down is
                    // dropped together with it.
                    const bool leads = kids && std::any_of(kids->begin(), kids->end(), [&](Entity k) {
                                           const engine::Name* n = names.get(k);
                                           return n && marked(n->value, own);
                                       });
                    if (!leads) return std::nullopt;
                    return false;
                }
            }
            return false;
        };

        std::vector<std::pair<Entity, bool>> stack;
        for (const Entity e : *top) stack.emplace_back(e, false);
        while (!stack.empty()) {
            const auto [node, below_own] = stack.back();
            stack.pop_back();
            const engine::Name* name = names.get(node);
            // Three outcomes: empty drops the node, false keeps it, and true keeps it and marks
            // what lies below as the own side. A nameless node stays and passes its flag on.
            std::optional<bool> next = below_own;
            if (name) next = keeps(node, name->value, below_own);
            // An empty result comes only from a node with a name, so the log may read the name
            // here.
            if (!next) {
                commands.entity(node).despawn();
                engine::log::info(LOG_TARGET, "worn_prune: drop '{}' on {} mount ({})", name->value,
                                  mount_side_name(side), piece.item);
                // The children are not queued, since they go with the dropped node.
                continue;
            }
            if (const engine::Children* kids = children.get(node))
                for (const Entity k : *kids) stack.emplace_back(k, *next);
        }
        // One pass settles the piece; nodes added to it afterwards would not be cut.
        piece.pruned = true;
    }
}

}  // namespace client
