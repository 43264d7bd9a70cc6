/*
 * Checks how an item's grip (offset t, turn r and scale s) is looked up and how it becomes a
 * transform. The lookups are plain calls on tables the tests build themselves, with no app
 * running. A held item goes from its most specific key to the caller's default, and a worn one
 * ends at its mount's own grip. Default-built tables already hold the built-in entries, so a test
 * that wants none has to clear them.
 */
#include "world/grips.h"

#include <cmath>
#include <string>

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

namespace client {
namespace {

using game::EquipSlot;

// Compares with a small tolerance. The turn is compared angle by angle, so the same rotation
// written with other angles would count as different.
void expect_grip(const Grip& got, const Grip& want, const std::string& what) {
    EXPECT_NEAR(glm::distance(got.t, want.t), 0.0f, 1e-5f) << what;
    EXPECT_NEAR(glm::distance(got.r, want.r), 0.0f, 1e-5f) << what;
    EXPECT_NEAR(got.s, want.s, 1e-5f) << what;
}

// Its offset and scale match no table entry used here, so getting it back means that each key was
// tried and missed.
const Grip FALLBACK{{9, 9, 9}, {0, 0, 0}, 2.0f};
const Grip AXE{{-0.07f, 0.08f, 0.43f}, {1.4f, 0.0f, 0.15f}, 1.25f};
const Grip STAFF{{0.02f, -0.02f, 0.2f}, {0.35f, -0.5f, -0.3f}, 1.0f};

TEST(Grips, held_grip_takes_item_at_bone_then_item_then_hand_kind_at_bone_then_the_default) {
    HeldGrips edited;
    // Each edited entry has its own offset, so a result shows which key was found. Dagger_04 in
    // the left hand must give (4, 5, 6) from the "@hand_l" key, and in the right hand (7, 8, 9)
    // from the item alone.
    edited.entries["Sword_04"] = {{1, 2, 3}, {0, 0, 0}, 1.0f};
    edited.entries["Dagger_04@hand_l"] = {{4, 5, 6}, {0, 0, 0}, 1.0f};
    edited.entries["Dagger_04"] = {{7, 8, 9}, {0, 0, 0}, 1.0f};
    edited.entries["Shield@hand_l"] = {{0, 1, 0}, {0, 0, 0}, 0.5f};
    const HeldGrips builtin;
    HeldGrips empty;
    // Without this the table would still hold the built-in axe entry and the last case would find
    // it.
    empty.entries.clear();
    struct Case {
        const char* what;
        // A reference, so the three tables above have to outlive the cases.
        const HeldGrips& grips;
        const char* item;
        const char* bone;
        Grip want;
    };
    const Case cases[] = {
        {"the axe's own entry, not the weapon grip", builtin, "Axe_01", "hand_r", AXE},
        {"the axe in the left hand has no entry of its own", builtin, "Axe_01", "hand_l", FALLBACK},
        {"any staff in the main hand", builtin, "Staff_12", "hand_r", STAFF},
        {"a staff in the off hand keeps the default", builtin, "Staff_12", "hand_l", FALLBACK},
        {"an item the table does not know", builtin, "Staff_99", "hand_r", FALLBACK},
        {"letter case matters", builtin, "axe_01", "hand_r", FALLBACK},
        {"an item-only entry, main hand", edited, "Sword_04", "hand_r", {{1, 2, 3}, {}, 1.0f}},
        {"an item-only entry, off hand", edited, "Sword_04", "hand_l", {{1, 2, 3}, {}, 1.0f}},
        {"item@bone before the item alone", edited, "Dagger_04", "hand_l", {{4, 5, 6}, {}, 1.0f}},
        {"the item alone on the other bone", edited, "Dagger_04", "hand_r", {{7, 8, 9}, {}, 1.0f}},
        {"every shield on the left hand", edited, "Shield_16", "hand_l", {{0, 1, 0}, {}, 0.5f}},
        {"a prefix of a key is no key", edited, "Dagger_0", "hand_l", FALLBACK},
        {"an empty table", empty, "Axe_01", "hand_r", FALLBACK},
    };
    // The kind key applies only to names the item table knows: Shield_16 reaches "Shield@hand_l",
    // but Staff_99 does not reach the staff entry.
    for (const Case& c : cases) expect_grip(held_grip(c.grips, c.item, c.bone, FALLBACK), c.want, c.what);
}

TEST(Grips, worn_grip_carries_an_item_entry_to_the_first_mount_and_its_mirrored_partner_only) {
    // The edited entries are added to the built-in ones, which the head, chest and feet cases rely
    // on.
    WornGrips grips;
    // For the three leg mounts this gives x = 0.24 on row 3 and x = -0.24 on row 4, with the same
    // turn and scale. Row 5, the hips, keeps its own grip, since only an "@hips" key reaches it.
    grips.entries["Plate_Legs_20"] = {{0.24f, -0.32f, 0.1f}, {0.1f, 0.2f, 0.3f}, 2.0f};
    grips.entries["Plate_Legs_16@hips"] = {{0, -0.3f, 0}, {}, 1.0f};
    struct Case {
        const char* what;
        const char* item;
        std::size_t row;
        Grip want;
    };
    const Case cases[] = {
        {"built-in head entry on the neck", "Plate_Head_04", 0, {{0, 0.12f, -0.01f}, {}, 1.0f}},
        {"built-in chest entry", "Plate_Chest_04", 1, {{-0.01f, 0.23f, 0}, {}, 1.05f}},
        {"the feet's first mount", "Plate_Feet_04", 6, {{0.14f, -0.76f, 0.03f}, {}, 1.15f}},
        {"the feet's partner, mirrored", "Plate_Feet_04", 7, {{-0.14f, -0.76f, 0.03f}, {}, 1.15f}},
        {"the left leg", "Plate_Legs_20", 3, {{0.24f, -0.32f, 0.1f}, {0.1f, 0.2f, 0.3f}, 2.0f}},
        {"the right leg: nudge mirrored in x, turn not",
         "Plate_Legs_20",
         4,
         {{-0.24f, -0.32f, 0.1f}, {0.1f, 0.2f, 0.3f}, 2.0f}},
        {"the hips stay put for an item entry", "Plate_Legs_20", 5, MOUNTS[5].grip},
        {"an item@bone entry moves the hips", "Plate_Legs_16", 5, {{0, -0.3f, 0}, {}, 1.0f}},
        {"no entry: the mount's own grip", "Cloth_Hands_08", 9, MOUNTS[9].grip},
        {"no entry on the back", "Cloak_04", 2, MOUNTS[2].grip},
    };
    for (const Case& c : cases) expect_grip(worn_grip(grips, c.item, MOUNTS[c.row]), c.want, c.what);
}

TEST(Grips, mounts_and_the_slots_without_one) {
    EXPECT_FALSE(mount_default_grip(EquipSlot::MainHand));
    EXPECT_FALSE(mount_default_grip(EquipSlot::OffHand));
    EXPECT_FALSE(mount_default_grip(EquipSlot::Neck));
    EXPECT_FALSE(mount_default_grip(EquipSlot::Finger1));
    EXPECT_FALSE(mount_default_grip(EquipSlot::Finger2));
    // The gaps between the first rows are the mounts per slot: legs have rows 3 to 5, feet 6 and
    // 7, hands 8 and 9.
    const std::pair<EquipSlot, std::size_t> firsts[] = {
        {EquipSlot::Head, 0}, {EquipSlot::Chest, 1}, {EquipSlot::Back, 2},    {EquipSlot::Legs, 3},
        {EquipSlot::Feet, 6}, {EquipSlot::Hands, 8}, {EquipSlot::Wrists, 10},
    };
    for (const auto& [slot, row] : firsts) {
        // Stops the test on an empty result, which the next line would otherwise dereference.
        ASSERT_TRUE(mount_default_grip(slot)) << row;
        EXPECT_EQ(*mount_default_grip(slot), MOUNTS[row].grip) << row;
        EXPECT_EQ(first_mount(slot), row);
    }
    EXPECT_EQ(mount_default_grip(EquipSlot::Wrists)->t, glm::vec3(0.08f, 0.15f, 0.0f));
    EXPECT_EQ(mount_side_name(MountSide::Unmarked), "Unmarked");
}

TEST(Grips, a_grip_turns_about_x_then_the_turned_y_then_the_turned_z) {
    // Three different angles, none of them zero, so turning about the axes in another order would
    // give another matrix.
    const Grip grip{{1, 2, 3}, {0.3f, -0.7f, 1.1f}, 1.5f};
    const engine::Transform tf = grip_transform(grip);
    EXPECT_EQ(tf.translation, grip.t);
    EXPECT_EQ(tf.scale, glm::vec3(1.5f));
    // Intrinsic x-y-z equals the matrix product Rx * Ry * Rz.
    const glm::mat4 want = glm::rotate(glm::mat4(1), 0.3f, glm::vec3(1, 0, 0)) *
                           glm::rotate(glm::mat4(1), -0.7f, glm::vec3(0, 1, 0)) *
                           glm::rotate(glm::mat4(1), 1.1f, glm::vec3(0, 0, 1));
    // Matrices are compared instead of quaternions because q and -q are the same rotation.
    const glm::mat4 got = glm::mat4_cast(tf.rotation);
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) EXPECT_NEAR(got[c][r], want[c][r], 1e-5f);
}

TEST(Grips, default_tables_hold_exactly_the_built_in_entries) {
    // The counts matter as much as the values: an extra entry would quietly replace the default
    // grip for the items it matches.
    EXPECT_EQ(HeldGrips{}.entries.size(), 3u);
    EXPECT_EQ(WornGrips{}.entries.size(), 3u);
    EXPECT_EQ(HeldGrips{}.entries.at("Axe_01@hand_r"), AXE);
    EXPECT_EQ(WeaponGrip{}.grip, (Grip{{0.01f, -0.01f, 0.51f}, {1.4f, 1.55f, 0.15f}, 1.25f}));
}

}  // namespace
}  // namespace client
