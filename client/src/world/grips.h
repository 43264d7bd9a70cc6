#pragma once
// Where an item model sits on the bone it hangs from: the grip record, the built-in hand grips, the two
// override tables that the developer tools edit while the game runs, the fixed table of armour mounts and
// the lookups that pick the grip of an item on a bone. Every lookup reads the tables afresh, so an edit
// shows on the next frame.
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include <glm/vec3.hpp>

#include "engine/transform/transform.h"
#include "equipment/equip_slot.h"

namespace client {

// Translation in the bone's space, rotation as Euler angles in radians applied about x, then the turned
// y, then the turned z, and a uniform scale.
struct Grip {
    glm::vec3 t{0.0f};
    glm::vec3 r{0.0f};
    float s = 1.0f;
    bool operator==(const Grip&) const = default;
};

inline constexpr uint8_t GRIP_SCALE_AXIS = 6;

// The field an editing axis names: 0-2 t.x, t.y, t.z; 3-5 r.x, r.y, r.z; 6 s; r.y for anything beyond. For a
// grip, or anything with the same t, r and s, of either constness.
template <class WithGripFields>
auto& grip_axis_field(WithGripFields& g, uint8_t axis) {
    switch (axis) {
        case 0:
            return g.t.x;
        case 1:
            return g.t.y;
        case 2:
            return g.t.z;
        case 3:
            return g.r.x;
        case 5:
            return g.r.z;
        case GRIP_SCALE_AXIS:
            return g.s;
        default:
            return g.r.y;
    }
}

// The item model's local transform under its bone.
engine::Transform grip_transform(const Grip& grip);

// The built-in hand grips (resources): a main-hand item on "hand_r", an off-hand shield and any other
// off-hand item on "hand_l". Only the admin window changes them.
struct WeaponGrip {
    Grip grip{{0.01f, -0.01f, 0.51f}, {1.4f, 1.55f, 0.15f}, 1.25f};
};
struct ShieldGrip {
    Grip grip{{-0.1f, 0.0f, -0.02f}, {1.7f, -1.6f, 3.2f}, 0.9f};
};
struct DaggerGrip {
    Grip grip{{-0.01f, -0.06f, -0.01f}, {1.4f, -1.55f, 0.45f}, 0.9f};
};

// Override tables by text key. Ordered, so that the tuning window lists them steadily; the comparator
// is transparent so that lookups take views.
using GripTable = std::map<std::string, Grip, std::less<>>;

// Overrides of held items (resource), keyed "item@bone", "item" or "HandKind@bone". A default-made
// table holds exactly the built-in entries: the start value, and what the tuning window resets from.
struct HeldGrips {
    GripTable entries = builtin();
    static GripTable builtin();
};

// Overrides of worn pieces (resource), keyed "item@bone" (that one mount) or "item" (the slot's first
// mount, carried over to its partner). Default-made: exactly the built-in entries.
struct WornGrips {
    GripTable entries = builtin();
    static GripTable builtin();
};

// How a mount shows a two-sided piece: whole, only its left or right parts, or (a further mount of a
// two-sided slot) only its parts without a side marker.
enum class MountSide : uint8_t { Whole, Left, Right, Unmarked };

std::string_view mount_side_name(MountSide side);

// One armour mount point: the bone, the built-in grip there, the slot it serves and its side.
struct Mount {
    std::string_view bone;
    Grip grip;
    game::EquipSlot slot;
    MountSide side;
};

inline constexpr std::size_t MOUNT_COUNT = 12;

// Every mount; a slot's first row is its first mount, and a mount is known by its row. Held slots,
// Neck and the fingers have none: their items are never shown as models.
inline constexpr std::array<Mount, MOUNT_COUNT> MOUNTS{{
    {"neck", {{0.0f, 0.1f, 0.0f}, {}, 1.0f}, game::EquipSlot::Head, MountSide::Whole},
    {"spine_pivot", {{0.0f, 0.2f, 0.0f}, {}, 1.0f}, game::EquipSlot::Chest, MountSide::Whole},
    {"spine_pivot", {{0.0f, 0.16f, -0.16f}, {}, 1.0f}, game::EquipSlot::Back, MountSide::Whole},
    {"leg_l_pivot", {{0.14f, -0.42f, 0.0f}, {}, 1.0f}, game::EquipSlot::Legs, MountSide::Left},
    {"leg_r_pivot", {{-0.14f, -0.42f, 0.0f}, {}, 1.0f}, game::EquipSlot::Legs, MountSide::Right},
    {"hips", {{0.0f, -0.26f, 0.0f}, {}, 1.0f}, game::EquipSlot::Legs, MountSide::Unmarked},
    {"leg_l_pivot", {{0.12f, -0.74f, 0.0f}, {}, 1.0f}, game::EquipSlot::Feet, MountSide::Left},
    {"leg_r_pivot", {{-0.12f, -0.74f, 0.0f}, {}, 1.0f}, game::EquipSlot::Feet, MountSide::Right},
    {"hand_l", {{0.11f, 0.0f, 0.0f}, {}, 1.0f}, game::EquipSlot::Hands, MountSide::Left},
    {"hand_r", {{-0.11f, 0.0f, 0.0f}, {}, 1.0f}, game::EquipSlot::Hands, MountSide::Right},
    {"hand_l", {{0.08f, 0.15f, 0.0f}, {}, 1.0f}, game::EquipSlot::Wrists, MountSide::Left},
    {"hand_r", {{-0.08f, 0.15f, 0.0f}, {}, 1.0f}, game::EquipSlot::Wrists, MountSide::Right},
}};

// The row of the slot's first mount; none for the slots without a mount.
std::optional<std::size_t> first_mount(game::EquipSlot slot);

// The grip of a held item on a bone: "item@bone", then "item", then "HandKind@bone" for an item the item
// table knows with a hand kind, else `fallback`.
Grip held_grip(const HeldGrips& grips, std::string_view item, std::string_view bone, const Grip& fallback);

// The grip of a worn piece on one mount: "item@bone" as stored; else an "item" entry, which describes the
// piece on the slot's first mount and carries over to a mount on the same bone and to the right-hand
// partner of a left first mount (mirrored in x); else the mount's built-in grip.
Grip worn_grip(const WornGrips& grips, std::string_view item, const Mount& mount);

// The built-in grip of the slot's first mount; none for the slots without a mount.
std::optional<Grip> mount_default_grip(game::EquipSlot slot);

}  // namespace client
