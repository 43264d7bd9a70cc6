/*
 * Builds the traders and the carpenter as rigged humanoids and writes each to its own GLB file. A
 * table row tells write_npc what a trader wears and holds, so the shops can be told apart by
 * sight; the carpenter has different proportions and props and gets a function of his own. Both
 * dress the body in its rest pose, call finish_skin and only then turn the arms, so that clothes
 * and tools move with the joints they are bound to.
 */
#include <optional>

#include "families.h"
#include "gear_shapes.h"
#include "glb_writer.h"
#include "humanoid.h"

namespace asset_gen {

namespace {

// What a trader wears or shows so that the player can tell the shops apart.
struct NpcLook {
    // Also the stem of the output file, so it has to be unique among the rows.
    const char* name;
    glm::vec3 shirt;
    // Left empty, the trader gets a hat in a darker shade of the shirt instead.
    std::optional<game::ArmorKind> armour;  // worn on head and chest
    // A shield goes to the left hand, anything else to the right.
    std::optional<HeldKind> held;
    bool cloak;
    bool apron;
};

// The shapes are added untransformed, so they must already lie in model space and fit the body;
// write_npc gives each trader the same default proportions.
void wear(HumanoidRig& rig, game::ArmorKind kind, const std::string& slot, int joint) {
    for (const auto& part : armour_parts(kind, slot, 8)) {
        for (const auto& shape : part.shapes) add_skinned(rig, joint, shape.material, shape.mesh);
    }
}

void write_npc(const std::filesystem::path& assets, const NpcLook& look) {
    HumanoidRig rig = make_humanoid(look.name, {});
    const glm::vec3 skin(0.85F, 0.66F, 0.5F);
    add_standard_body(rig, {skin, look.shirt, {0.32F, 0.26F, 0.2F}, {0.2F, 0.14F, 0.1F}, skin});
    const glm::vec3 head = head_centre(rig);
    if (look.armour) {
        wear(rig, *look.armour, "Head", rig.neck);
        wear(rig, *look.armour, "Chest", rig.spine);
    } else {
        // A round felt hat with a brim.
        const Material hat = flat("hat", look.shirt * 0.6F);
        // The brim spans 0.07 to 0.09 above the head centre and the crown starts at 0.08, so they
        // overlap and no gap shows.
        add_skinned(rig, rig.neck, hat,
                    transformed(cylinder(0.2F, 0.2F, 0.02F, 14), trs(head + glm::vec3(0, 0.07F, 0))));
        add_skinned(rig, rig.neck, hat,
                    transformed(cylinder(0.12F, 0.1F, 0.12F, 14), trs(head + glm::vec3(0, 0.08F, 0))));
    }
    add_skinned(rig, rig.neck, flat("beard", {0.45F, 0.3F, 0.18F}),
                transformed(box({0.18F, 0.1F, 0.06F}), trs(head + glm::vec3(0, -0.11F, 0.1F))));
    if (look.apron) {
        add_at_joint(rig, rig.spine, flat("apron", {0.82F, 0.76F, 0.62F}),
                     transformed(box({0.3F, 0.75F, 0.02F}), trs({0, 0.0F, 0.15F})));
    }
    if (look.cloak) {
        // Like the armour, the cloak comes in model space, whereas the held shapes below are
        // relative to the hand and go through add_at_joint.
        for (const auto& shape : cloak_shapes(12)) add_skinned(rig, rig.spine, shape.material, shape.mesh);
    }
    if (look.held) {
        const int hand = *look.held == HeldKind::Shield ? rig.hand_l : rig.hand_r;
        for (const auto& shape : held_shapes(*look.held, 12))
            add_at_joint(rig, hand, shape.material, shape.mesh);
    }
    // A trader's money pouch.
    add_at_joint(rig, rig.hips, flat("pouch", {0.55F, 0.4F, 0.2F}),
                 transformed(sphere(0.06F, 5, 8), trs({0.17F, -0.02F, 0.06F})));
    finish_skin(rig);
    pose_joint(rig, rig.shoulder_l, {0, 0, 0.08F});
    // Only a weapon raises the arm: -0.4 here and -0.6 at the elbow bring the hand forward, while
    // a shield or an empty hand leaves it hanging. The first test guards the dereference of an
    // empty optional.
    pose_joint(rig, rig.shoulder_r, {look.held && *look.held != HeldKind::Shield ? -0.4F : 0.0F, 0, -0.08F});
    pose_joint(rig, rig.elbow_r, {look.held && *look.held != HeldKind::Shield ? -0.6F : -0.1F, 0, 0});
    write_glb(rig.model, assets / "models" / (std::string(look.name) + ".glb"));
}

// The carpenter: straw hat, overalls, a hammer and a plank on the shoulder.
void write_carpenter(const std::filesystem::path& assets) {
    HumanoidRig rig = make_humanoid("zimmermann", {1.0F, 1.08F, 1.0F, true, 0.0F});
    const glm::vec3 skin(0.86F, 0.64F, 0.48F);
    add_standard_body(rig, {skin, {0.82F, 0.8F, 0.72F}, {0.35F, 0.26F, 0.14F}, {0.22F, 0.16F, 0.1F}, skin});
    const glm::vec3 head = head_centre(rig);
    const Material straw = flat("straw", {0.9F, 0.78F, 0.42F});
    add_skinned(rig, rig.neck, straw,
                transformed(cylinder(0.26F, 0.24F, 0.02F, 16), trs(head + glm::vec3(0, 0.06F, 0))));
    add_skinned(rig, rig.neck, straw,
                transformed(cylinder(0.13F, 0.11F, 0.11F, 16), trs(head + glm::vec3(0, 0.07F, 0))));
    // Same colour as the trousers passed to add_standard_body above, so that bib and legs look
    // like one garment.
    const Material overalls = flat("overalls", {0.35F, 0.26F, 0.14F});
    add_at_joint(rig, rig.spine, overalls, transformed(box({0.3F, 0.3F, 0.25F}), trs({0, 0.12F, 0})));
    // The straps start at 0.24, below the bib's upper edge at 0.27, so they join it.
    for (float side : {-1.0F, 1.0F}) {
        add_at_joint(rig, rig.spine, overalls,
                     transformed(box({0.05F, 0.2F, 0.24F}), trs({side * 0.11F, 0.34F, 0})));
    }
    const Material wood = flat("plank", {0.72F, 0.55F, 0.32F});
    // Bound to the shoulder and not the spine, so the pose set at the end turns the plank along
    // with the arm.
    add_at_joint(rig, rig.shoulder_l, wood,
                 transformed(box({0.12F, 0.05F, 1.4F}), trs({0.02F, 0.1F, -0.1F}, {0.1F, 0, 0})));
    const Material iron = flat("iron", {0.4F, 0.4F, 0.44F}, 0.5F);
    const Material handle = flat("handle", {0.5F, 0.35F, 0.2F});
    add_at_joint(rig, rig.hand_r, handle,
                 transformed(cylinder(0.02F, 0.02F, 0.35F, 8), trs({0, -0.075F, -0.05F}, {1.35F, 0, 0})));
    // The handle's far end lands at about (0.00, 0.29) in y and z, inside this box; move both
    // together.
    add_at_joint(rig, rig.hand_r, iron, transformed(box({0.05F, 0.16F, 0.06F}), trs({0, -0.03F, 0.28F})));
    finish_skin(rig);
    pose_joint(rig, rig.shoulder_l, {-0.25F, 0, -0.2F});
    // Folds the forearm up by about 126 degrees, towards the plank.
    pose_joint(rig, rig.elbow_l, {-2.2F, 0, 0});
    pose_joint(rig, rig.shoulder_r, {-0.2F, 0, -0.1F});
    write_glb(rig.model, assets / "models" / "zimmermann.glb");
}

}  // namespace

void generate_npcs(const std::filesystem::path& assets) {
    using game::ArmorKind;
    // Filled by position: name, shirt, armour, held item, cloak, apron.
    const NpcLook looks[] = {
        {"vendor", {0.2F, 0.45F, 0.25F}, std::nullopt, std::nullopt, false, true},
        {"vendor_cloth", {0.55F, 0.45F, 0.7F}, ArmorKind::Cloth, std::nullopt, false, false},
        {"vendor_leather", {0.6F, 0.4F, 0.2F}, ArmorKind::Leather, std::nullopt, false, false},
        {"vendor_studded", {0.5F, 0.3F, 0.2F}, ArmorKind::Studded, std::nullopt, false, false},
        {"vendor_chain", {0.35F, 0.4F, 0.5F}, ArmorKind::Chain, std::nullopt, false, false},
        {"vendor_splint", {0.4F, 0.3F, 0.3F}, ArmorKind::Splint, std::nullopt, false, false},
        {"vendor_plate", {0.3F, 0.3F, 0.55F}, ArmorKind::Plate, std::nullopt, false, false},
        {"vendor_shield", {0.6F, 0.2F, 0.2F}, std::nullopt, HeldKind::Shield, false, true},
        {"vendor_cloak", {0.25F, 0.3F, 0.6F}, std::nullopt, std::nullopt, true, false},
        {"vendor_weapons", {0.4F, 0.4F, 0.42F}, std::nullopt, HeldKind::Sword, false, true},
    };
    for (const auto& look : looks) write_npc(assets, look);
    write_carpenter(assets);
}

}  // namespace asset_gen
