/*
 * Resolves the grip of an item model by trying override tables from the most specific key to the
 * least and falling back to a built-in value. Held items take their fallback from the caller, worn
 * pieces from their mount's row in MOUNTS. The chosen Grip is returned by value, and
 * grip_transform turns it into the model's local transform. No state is kept here: the tables are
 * passed in and only read.
 */
#include "world/grips.h"

#include <glm/gtc/quaternion.hpp>

#include "items/item_def.h"
#include "items/item_table.h"

namespace client {

namespace {

// The entry keyed "{first}@{second}", found without building the key: the keys that start with `first`
// lie together in the ordered table.
const Grip* find_joined(const GripTable& table, std::string_view first, std::string_view second) {
    // lower_bound lands on the first key not less than `first`, and a key can't sort before its
    // own prefix, so the walk meets each key with that prefix and stops at the first one without
    // it.
    for (auto it = table.lower_bound(first); it != table.end() && it->first.starts_with(first); ++it) {
        const std::string_view key = it->first;
        // The exact length and the '@' position reject longer names that merely share the prefix.
        // For "Staff" and "hand_r" the key must have 5 + 1 + 6 = 12 characters with '@' at index
        // 5, so "Staff_02@hand_r" is passed over. The length test comes first, which keeps the
        // index in range.
        if (key.size() == first.size() + 1 + second.size() && key[first.size()] == '@' &&
            key.ends_with(second))
            return &it->second;
    }
    return nullptr;
}

const Grip* find(const GripTable& table, std::string_view key) {
    const auto it = table.find(key);
    return it == table.end() ? nullptr : &it->second;
}

}  // namespace

engine::Transform grip_transform(const Grip& grip) {
    engine::Transform out;
    out.translation = grip.t;
    out.rotation = glm::angleAxis(grip.r.x, glm::vec3(1, 0, 0)) *
                   glm::angleAxis(grip.r.y, glm::vec3(0, 1, 0)) *
                   glm::angleAxis(grip.r.z, glm::vec3(0, 0, 1));
    out.scale = glm::vec3(grip.s);
    return out;
}

GripTable HeldGrips::builtin() {
    return {
        {"Axe_01@hand_r", {{-0.07f, 0.08f, 0.43f}, {1.4f, 0.0f, 0.15f}, 1.25f}},
        {"Pickaxe_01@hand_r", {{0.07f, 0.06f, 0.37f}, {1.4f, 3.15f, 0.15f}, 1.25f}},
        {"Staff@hand_r", {{0.02f, -0.02f, 0.2f}, {0.35f, -0.5f, -0.3f}, 1.0f}},
    };
}

GripTable WornGrips::builtin() {
    return {
        {"Plate_Head_04", {{0.0f, 0.12f, -0.01f}, {}, 1.0f}},
        {"Plate_Chest_04", {{-0.01f, 0.23f, 0.0f}, {}, 1.05f}},
        {"Plate_Feet_04", {{0.14f, -0.76f, 0.03f}, {}, 1.15f}},
    };
}

std::string_view mount_side_name(MountSide side) {
    switch (side) {
        case MountSide::Whole:
            return "Whole";
        case MountSide::Left:
            return "Left";
        case MountSide::Right:
            return "Right";
        case MountSide::Unmarked:
            return "Unmarked";
    }
    // Reached only by a value outside the enumerators.
    return "Whole";
}

std::optional<std::size_t> first_mount(game::EquipSlot slot) {
    for (std::size_t row = 0; row < MOUNTS.size(); ++row)
        if (MOUNTS[row].slot == slot) return row;
    return std::nullopt;
}

Grip held_grip(const HeldGrips& grips, std::string_view item, std::string_view bone, const Grip& fallback) {
    const GripTable& table = grips.entries;
    if (table.empty()) return fallback;
    if (const Grip* g = find_joined(table, item, bone)) return *g;
    if (const Grip* g = find(table, item)) return *g;
    const game::ItemDef* def = game::item_by_name(item);
    if (def && def->hand_kind) {
        if (const Grip* g = find_joined(table, game::hand_kind_name(*def->hand_kind), bone)) return *g;
    }
    return fallback;
}

Grip worn_grip(const WornGrips& grips, std::string_view item, const Mount& mount) {
    if (const Grip* g = find_joined(grips.entries, item, mount.bone)) return *g;
    const Grip* held = find(grips.entries, item);
    if (!held) return mount.grip;
    const std::optional<std::size_t> first_row = first_mount(mount.slot);
    // For a slot without a row the mount stands in as its own first mount, so the entry comes back
    // as the piece's grip.
    const Mount& first = first_row ? MOUNTS[*first_row] : mount;
    // The hips mount of Legs fails both tests, its first mount being leg_l_pivot, and so keeps its
    // built-in grip.
    const bool applies =
        mount.bone == first.bone || (first.side == MountSide::Left && mount.side == MountSide::Right);
    if (!applies) return mount.grip;
    // The entry is a nudge of the first mount's built-in grip; the partner gets the same nudge, mirrored.
    glm::vec3 nudge = held->t - first.grip.t;
    // Plate_Feet_04 has x 0.14 against the left mount's 0.12, a nudge of 0.02. On the right it
    // becomes -0.02, giving -0.12 - 0.02 = -0.14.
    if (mount.side == MountSide::Right) nudge.x = -nudge.x;
    // Rotation carries over as a difference and scale as a ratio, so on the first mount itself the
    // result is the entry, up to rounding. The division needs a nonzero built-in scale, which
    // every row of MOUNTS has.
    return {mount.grip.t + nudge, mount.grip.r + (held->r - first.grip.r),
            mount.grip.s * held->s / first.grip.s};
}

std::optional<Grip> mount_default_grip(game::EquipSlot slot) {
    const std::optional<std::size_t> row = first_mount(slot);
    if (!row) return std::nullopt;
    return MOUNTS[*row].grip;
}

}  // namespace client
