/*
 * Checks the generated item models against the item table and the hero skeleton. equippable()
 * picks the table rows that need a model, and each test walks that list, loading the matching
 * files from the shared pack that generated_pack() builds on first use. The first two tests look
 * at files and node names; the last two load body_warrior.glb, multiply a bone's global transform
 * by a grip matrix and measure where the item's vertices end up. Side markers in node names decide
 * which part belongs on which bone.
 */
#include <algorithm>
#include <cctype>

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include "items/item_table.h"
#include "pack_fixture.h"

namespace asset_gen::testing {
namespace {

std::string lower(std::string text) {
    // The lambda takes unsigned char because std::tolower is undefined for most negative values,
    // which a plain char may hold.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The file name is the lowercased table name, so "Sword01" is looked up as sword01.glb.
std::filesystem::path item_path(const game::ItemDef& item) {
    return generated_pack() / "models" / "items" / (lower(item.name) + ".glb");
}

// Translation, rotation R_x * R_y * R_z, uniform scale: how the client turns a grip into a transform.
glm::mat4 grip_matrix(glm::vec3 t, glm::vec3 r, float s) {
    // The rightmost factor acts first: a point is scaled, turned about z, y and x, and moved last.
    // The scale therefore leaves the offset alone: with the weapon grip below, the model's origin
    // lands at (0.01, -0.01, 0.51) in the hand's frame although s is 1.25. Angles are in radians.
    glm::mat4 m = glm::translate(glm::mat4(1.0F), t);
    m = glm::rotate(m, r.x, glm::vec3(1, 0, 0));
    m = glm::rotate(m, r.y, glm::vec3(0, 1, 0));
    m = glm::rotate(m, r.z, glm::vec3(0, 0, 1));
    return glm::scale(m, glm::vec3(s));
}

// Finds the marker at any position, not just at the end, so "belt_ring" would count as a right
// part. Names of shared parts must avoid "_l" and "_r" altogether.
bool marked(const std::string& name, char side) {
    return name.find(std::string("_") + side) != std::string::npos;
}

std::vector<const game::ItemDef*> equippable() {
    std::vector<const game::ItemDef*> items;
    for (const auto& item : game::all_items()) {
        // The tests dereference slot without a check because this filter drops items that have
        // none. The stored pointers refer into the container all_items() returns, which must
        // outlive the list.
        if (item.slot && *item.slot != "Finger" && *item.slot != "Neck") items.push_back(&item);
    }
    return items;
}

TEST(ItemModels, EveryEquippableItemHasAModelAndOnlyThose) {
    const auto items = equippable();
    // The fixed count catches a table change that adds or drops equipment unnoticed; update it
    // together with the table.
    EXPECT_EQ(items.size(), 207U);
    for (const auto* item : items) EXPECT_TRUE(std::filesystem::exists(item_path(*item))) << item->name;
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(generated_pack() / "models" / "items")) {
        files += entry.path().extension() == ".glb" ? 1 : 0;
    }
    // Together with the existence checks above, an equal count rules out leftover models, as long
    // as the lowercased names are distinct.
    EXPECT_EQ(files, items.size());
}

// The rules the gear pruning relies on: two-sided slots mark every visible part, legs keep an unmarked
// belt, marked nodes sit at the top or right below an unmarked top node, unmarked names carry no marker.
TEST(ItemModels, NodeNamesObeyTheSideRules) {
    for (const auto* item : equippable()) {
        SCOPED_TRACE(item->name);
        const auto model = load_glb(item_path(*item));
        const std::string& slot = *item->slot;
        const bool two_sided = slot == "Feet" || slot == "Hands" || slot == "Wrists" || slot == "Legs";
        // left and right count marked nodes with or without a mesh, while the third counter
        // ignores nodes without one, so an unmarked grouping node is allowed.
        int left = 0, right = 0, unmarked_with_mesh = 0;
        for (size_t i = 0; i < model.nodes.size(); ++i) {
            const auto& name = model.nodes[i].name;
            const bool l = marked(name, 'l'), r = marked(name, 'r');
            EXPECT_FALSE(l && r) << name;
            left += l ? 1 : 0;
            right += r ? 1 : 0;
            if (!l && !r && model.nodes[i].mesh >= 0) ++unmarked_with_mesh;
        }
        // Marked nodes: top level, or children of a top-level unmarked node.
        for (int root : model.scenes[0].nodes) {
            for (int child : model.nodes[static_cast<size_t>(root)].children) {
                const auto& root_name = model.nodes[static_cast<size_t>(root)].name;
                if (marked(model.nodes[static_cast<size_t>(child)].name, 'l') ||
                    marked(model.nodes[static_cast<size_t>(child)].name, 'r')) {
                    EXPECT_FALSE(marked(root_name, 'l') || marked(root_name, 'r')) << root_name;
                }
            }
        }
        if (two_sided) {
            EXPECT_GE(left, 1);
            EXPECT_GE(right, 1);
        }
        // These slots have just one-sided mounts in kMounts, so a mesh without a marker would
        // belong to neither side.
        if (slot == "Feet" || slot == "Hands" || slot == "Wrists") {
            EXPECT_EQ(unmarked_with_mesh, 0);
        }
        if (slot == "Legs") {
            EXPECT_GE(unmarked_with_mesh, 1);
        }
        if (!two_sided) {
            EXPECT_EQ(left + right, 0);
        }
    }
}

// Mounts of worn pieces on the hero skeleton: bone and offset, as the client places them.
struct MountCase {
    const char* slot;
    const char* bone;
    glm::vec3 offset;
    char side;  // 'l', 'r' or 'u' (unmarked)
};
// A slot has one row per mount: a Legs item is checked on three bones, each time with the parts of
// that row's side. A new worn slot needs a row here, or its items are loaded without a placement
// check.
const MountCase kMounts[] = {
    {"Head", "neck", {0, 0.1F, 0}, 'u'},
    {"Chest", "spine_pivot", {0, 0.2F, 0}, 'u'},
    {"Back", "spine_pivot", {0, 0.16F, -0.16F}, 'u'},
    {"Legs", "leg_l_pivot", {0.14F, -0.42F, 0}, 'l'},
    {"Legs", "leg_r_pivot", {-0.14F, -0.42F, 0}, 'r'},
    {"Legs", "hips", {0, -0.26F, 0}, 'u'},
    {"Feet", "leg_l_pivot", {0.12F, -0.74F, 0}, 'l'},
    {"Feet", "leg_r_pivot", {-0.12F, -0.74F, 0}, 'r'},
    {"Hands", "hand_l", {0.11F, 0, 0}, 'l'},
    {"Hands", "hand_r", {-0.11F, 0, 0}, 'r'},
    {"Wrists", "hand_l", {0.08F, 0.15F, 0}, 'l'},
    {"Wrists", "hand_r", {-0.08F, 0.15F, 0}, 'r'},
};

// Where each kept part must end up on the standing hero: the side by x and the height band by y.
struct Region {
    float y_lo, y_hi;
};
// Feet may dip to -0.05, slightly below the ground. The last return also takes in a slot name not
// listed above it.
Region region_of(const std::string& slot) {
    if (slot == "Head") return {1.35F, 2.0F};
    if (slot == "Chest" || slot == "Back") return {0.3F, 1.6F};
    if (slot == "Legs") return {0.0F, 1.15F};
    if (slot == "Feet") return {-0.05F, 0.4F};
    return {0.6F, 1.2F};  // hands and wrists hang at the hips
}

TEST(ItemModels, WornPiecesLandOnTheirBodyPartsOnTheHero) {
    const auto hero = load_glb(generated_pack() / "models" / "body_warrior.glb");
    for (const auto* item : equippable()) {
        const std::string& slot = *item->slot;
        if (slot == "MainHand" || slot == "OffHand") continue;
        SCOPED_TRACE(item->name);
        const auto model = load_glb(item_path(*item));
        for (const MountCase& mount : kMounts) {
            if (slot != mount.slot) continue;
            const glm::mat4 place = node_global(hero, node_named(hero, mount.bone)) *
                                    grip_matrix(mount.offset, glm::vec3(0.0F), 1.0F);
            for (int root : model.scenes[0].nodes) {
                const auto& name = model.nodes[static_cast<size_t>(root)].name;
                const char side = marked(name, 'l') ? 'l' : marked(name, 'r') ? 'r' : 'u';
                if (side != mount.side) continue;  // the client prunes the other parts on this mount
                const Bounds b = bounds_of(subtree_points(model, root, place));
                const Region band = region_of(slot);
                EXPECT_GT(b.lo.y, band.y_lo) << name << " on " << mount.bone;
                EXPECT_LT(b.hi.y, band.y_hi) << name << " on " << mount.bone;
                // The three x ranges do not overlap: left parts centre above 0.05, right parts
                // below -0.05, unmarked ones in between.
                if (side == 'l') {
                    EXPECT_GT(b.centre().x, 0.05F) << name;
                }
                if (side == 'r') {
                    EXPECT_LT(b.centre().x, -0.05F) << name;
                }
                if (side == 'u') {
                    EXPECT_NEAR(b.centre().x, 0.0F, 0.05F) << name;
                }
            }
        }
    }
}

TEST(ItemModels, HeldItemsSitInTheFistWithTheirDefaultGrips) {
    struct Grip {
        glm::vec3 t, r;
        float s;
    };
    const Grip weapon{{0.01F, -0.01F, 0.51F}, {1.4F, 1.55F, 0.15F}, 1.25F};
    const Grip shield{{-0.1F, 0.0F, -0.02F}, {1.7F, -1.6F, 3.2F}, 0.9F};
    const Grip axe{{-0.07F, 0.08F, 0.43F}, {1.4F, 0.0F, 0.15F}, 1.25F};
    const Grip pickaxe{{0.07F, 0.06F, 0.37F}, {1.4F, 3.15F, 0.15F}, 1.25F};
    const Grip staff{{0.02F, -0.02F, 0.2F}, {0.35F, -0.5F, -0.3F}, 1.0F};
    const auto hero = load_glb(generated_pack() / "models" / "body_warrior.glb");
    for (const auto* item : equippable()) {
        const std::string& slot = *item->slot;
        if (slot != "MainHand" && slot != "OffHand") continue;
        SCOPED_TRACE(item->name);
        const bool left = item->hand_kind == game::HandKind::Shield;
        // The item kind is tested before the hand kind, so an axe takes the axe grip whatever its
        // hand kind is.
        const Grip& g = item->kind == game::ItemKind::Axe          ? axe
                        : item->kind == game::ItemKind::Pickaxe    ? pickaxe
                        : item->hand_kind == game::HandKind::Staff ? staff
                        : left                                     ? shield
                                                                   : weapon;
        const glm::mat4 hand = node_global(hero, node_named(hero, left ? "hand_l" : "hand_r"));
        const glm::vec3 wrist(hand[3]);
        const auto model = load_glb(item_path(*item));
        const auto points =
            subtree_points(model, model.scenes[0].nodes.at(0), hand * grip_matrix(g.t, g.r, g.s));
        // The huge start value makes an item without vertices fail the limit below. Distances are
        // taken to vertices, not faces, so the model needs a vertex within 0.15 of the hand node.
        float nearest = 1e9F;
        for (const auto& p : points) nearest = std::min(nearest, glm::distance(p, wrist));
        EXPECT_LT(nearest, 0.15F);
        // The item stays on its own side of the body.
        const Bounds b = bounds_of(points);
        if (left) {
            EXPECT_GT(b.centre().x, 0.1F);
        }
        if (!left) {
            EXPECT_LT(b.centre().x, 0.0F);
        }
    }
}

}  // namespace
}  // namespace asset_gen::testing
