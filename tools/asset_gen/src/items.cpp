/*
 * Writes one GLB model for each item that has a visible shape, into models/items under the asset
 * folder. generate_items picks the shapes by armour kind, item kind, slot and hand kind. Held
 * items pass through the inverse of their grip, while worn pieces are moved from the standard
 * hero's model space to the origin of their mount. Both routes end as a Model of named nodes that
 * write_glb stores.
 */
#include <algorithm>
#include <cctype>
#include <string>

#include "families.h"
#include "gear_shapes.h"
#include "glb_writer.h"
#include "humanoid.h"
#include "items/item_table.h"

namespace asset_gen {

namespace {

// The client's built-in grips (translation, intrinsic x-y-z Euler angles, uniform scale). Held items are
// drawn in the hand's space and stored through the inverse of their default grip, so that the default
// grip puts them back into the fist.
struct GripValues {
    glm::vec3 t;
    glm::vec3 r;
    float s;
};
// Swords and daggers share this grip.
constexpr GripValues kWeaponGrip{{0.01F, -0.01F, 0.51F}, {1.4F, 1.55F, 0.15F}, 1.25F};
constexpr GripValues kShieldGrip{{-0.1F, 0.0F, -0.02F}, {1.7F, -1.6F, 3.2F}, 0.9F};
constexpr GripValues kAxeGrip{{-0.07F, 0.08F, 0.43F}, {1.4F, 0.0F, 0.15F}, 1.25F};
constexpr GripValues kPickaxeGrip{{0.07F, 0.06F, 0.37F}, {1.4F, 3.15F, 0.15F}, 1.25F};
constexpr GripValues kStaffGrip{{0.02F, -0.02F, 0.2F}, {0.35F, -0.5F, -0.3F}, 1.0F};

glm::mat4 inverse_grip(const GripValues& g) {
    // Applying the grip to the stored geometry cancels this matrix and leaves the shape as drawn
    // in the hand's space. That only holds while the constants above equal the client's, and the
    // scale must not be zero.
    return glm::inverse(trs(g.t, g.r, glm::vec3(g.s)));
}

// Mount offsets of worn pieces from their bone (all unrotated, scale 1).
struct MountOffset {
    // A pointer to the rig member holding the bone's joint index, so an offset can name a bone
    // before there is a rig to look it up in.
    int HumanoidRig::*bone;
    glm::vec3 t;
};

std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Model-space geometry of the standard hero moved into the space of its mount.
glm::mat4 to_mount(const MountOffset& mount) {
    const HumanoidRig& rig = reference_rig();
    // Mounts have no rotation or scale, so the inverse is just the negated position. With a joint
    // at height 1.0 and an offset of 0.2, geometry drawn at 1.2 lands at 0.
    return trs(-(joint_position(rig, rig.*mount.bone) + mount.t));
}

Model held_item(HeldKind kind, int level, const GripValues& grip) {
    Model model;
    const int node = add_node(model, kind == HeldKind::Shield ? "buckler" : "weapon", -1);
    add_shapes(model, node, held_shapes(kind, level), inverse_grip(grip));
    return model;
}

Model worn_whole(const Shapes& shapes, const MountOffset& mount, const std::string& name) {
    Model model;
    add_shapes(model, add_node(model, name, -1), shapes, to_mount(mount));
    return model;
}

// Gives each part its own node, because the sides of a pair hang from different bones. The item
// must have both a slot and an armour kind, as both are dereferenced, and the slot must be one of
// the six below, since nothing else sets the mount.
Model armour_item(const game::ItemDef& item) {
    const std::string& slot = *item.slot;
    const auto parts = armour_parts(*item.armor_kind, slot, item.item_level);
    Model model;
    for (const auto& part : parts) {
        MountOffset mount{};
        if (slot == "Head") mount = {&HumanoidRig::neck, {0, 0.1F, 0}};
        if (slot == "Chest") mount = {&HumanoidRig::spine, {0, 0.2F, 0}};
        if (slot == "Legs") {
            // Legs come in three kinds of part: left, right, and anything else, which hangs from
            // the hips. The paired slots below treat every part that is not left as right.
            mount = part.side == Side::Left    ? MountOffset{&HumanoidRig::leg_l, {0.14F, -0.42F, 0}}
                    : part.side == Side::Right ? MountOffset{&HumanoidRig::leg_r, {-0.14F, -0.42F, 0}}
                                               : MountOffset{&HumanoidRig::hips, {0, -0.26F, 0}};
        }
        if (slot == "Feet") {
            mount = part.side == Side::Left ? MountOffset{&HumanoidRig::leg_l, {0.12F, -0.74F, 0}}
                                            : MountOffset{&HumanoidRig::leg_r, {-0.12F, -0.74F, 0}};
        }
        if (slot == "Hands") {
            mount = part.side == Side::Left ? MountOffset{&HumanoidRig::hand_l, {0.11F, 0, 0}}
                                            : MountOffset{&HumanoidRig::hand_r, {-0.11F, 0, 0}};
        }
        if (slot == "Wrists") {
            mount = part.side == Side::Left ? MountOffset{&HumanoidRig::hand_l, {0.08F, 0.15F, 0}}
                                            : MountOffset{&HumanoidRig::hand_r, {-0.08F, 0.15F, 0}};
        }
        add_shapes(model, add_node(model, part.node, -1), part.shapes, to_mount(mount));
    }
    return model;
}

}  // namespace

void generate_items(const std::filesystem::path& assets) {
    for (const auto& item : game::all_items()) {
        // Items without a slot get no model; the code below dereferences the slot.
        if (!item.slot) continue;
        Model model;
        // The order of the tests decides: an armour kind wins over everything, and the two tools
        // are caught by item kind before their hand kind is looked at.
        if (item.armor_kind) {
            model = armour_item(item);
        } else if (item.kind == game::ItemKind::Pickaxe) {
            // Tools pass level 0 instead of the item's level, so their shape does not depend on
            // it.
            model = held_item(HeldKind::Pickaxe, 0, kPickaxeGrip);
        } else if (item.kind == game::ItemKind::Axe) {
            model = held_item(HeldKind::Axe, 0, kAxeGrip);
        } else if (*item.slot == "Back") {
            model =
                worn_whole(cloak_shapes(item.item_level), {&HumanoidRig::spine, {0, 0.16F, -0.16F}}, "cape");
        } else if (item.hand_kind == game::HandKind::Shield) {
            model = held_item(HeldKind::Shield, item.item_level, kShieldGrip);
        } else if (item.hand_kind == game::HandKind::Staff) {
            model = held_item(HeldKind::Staff, item.item_level, kStaffGrip);
        } else if (item.hand_kind == game::HandKind::Dagger) {
            model = held_item(HeldKind::Dagger, item.item_level, kWeaponGrip);
        } else if (item.hand_kind == game::HandKind::Sword) {
            model = held_item(HeldKind::Sword, item.item_level, kWeaponGrip);
        } else {
            continue;  // rings and amulets are never shown
        }
        // Only case changes, so spaces stay: "Iron Sword" would become "iron sword.glb". Names
        // must differ by more than case, or one model replaces the other.
        write_glb(model, assets / "models" / "items" / (lower(item.name) + ".glb"));
    }
}

}  // namespace asset_gen
