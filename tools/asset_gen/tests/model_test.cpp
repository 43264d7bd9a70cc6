/*
 * Loads generated models by name and checks what their users count on: clip order, node names,
 * size, ground contact and vertex attributes. The word lists at the top feed the tests, and
 * model_path() maps a word to its file in the shared pack, which the first call to
 * generated_pack() creates. Geometry checks share one path: scene_points() or subtree_points()
 * gathers the vertices and bounds_of() turns them into a box.
 */
#include <gtest/gtest.h>

#include "pack_fixture.h"

namespace asset_gen::testing {
namespace {

const std::vector<std::string> kHeroes = {"body_warrior", "body_rogue", "body_priest"};
const std::vector<std::string> kMobs = {"skeleton", "goblin",      "orc",        "ghoul",
                                        "troll",    "golem",       "banshee",    "shadowstalker",
                                        "minotaur", "deathknight", "frostgiant", "lich"};
const std::vector<std::string> kNpcs = {"vendor",       "vendor_cloth",   "vendor_leather", "vendor_studded",
                                        "vendor_chain", "vendor_splint",  "vendor_plate",   "vendor_shield",
                                        "vendor_cloak", "vendor_weapons", "zimmermann"};

std::filesystem::path model_path(const std::string& word) {
    return generated_pack() / "models" / (word + ".glb");
}

TEST(CatalogueModels, EveryNamedModelHasAPopulatedSceneZero) {
    // Adds up to 35 models: 3 heroes, 12 mobs, 11 NPCs and the 9 other words below.
    std::vector<std::string> all = kHeroes;
    for (const auto* list : {&kMobs, &kNpcs}) all.insert(all.end(), list->begin(), list->end());
    for (const char* other :
         {"player", "rogue", "priest", "campfire", "house_small", "chapel", "tavern", "tree", "rock"}) {
        all.emplace_back(other);
    }
    for (const auto& word : all) {
        SCOPED_TRACE(word);
        const auto model = load_glb(model_path(word));
        // Has to come before scenes[0] is read. A failed ASSERT leaves the whole test, so the
        // models after this one are not looked at.
        ASSERT_FALSE(model.scenes.empty());
        EXPECT_FALSE(model.scenes[0].nodes.empty());
        EXPECT_FALSE(scene_points(model).empty());
    }
}

TEST(CatalogueModels, HeroesHaveSixClipsAnchorsShieldAndHeroHeight) {
    for (const auto& word : kHeroes) {
        SCOPED_TRACE(word);
        const auto model = load_glb(model_path(word));
        // The exact count guards the fixed indices below. An extra clip fails here, even one added
        // at the end.
        ASSERT_EQ(model.animations.size(), 6U);
        for (const auto& clip : model.animations) EXPECT_FALSE(clip.channels.empty());
        // The animation order the client relies on.
        EXPECT_EQ(model.animations[0].name, "attack");
        EXPECT_EQ(model.animations[1].name, "attack_two_handed");
        EXPECT_EQ(model.animations[2].name, "idle");
        EXPECT_EQ(model.animations[3].name, "idle_two_handed");
        EXPECT_EQ(model.animations[4].name, "seated");
        EXPECT_EQ(model.animations[5].name, "walk");
        for (const char* name : {"neck", "hips", "hand_l", "hand_r", "spine_pivot", "leg_l_pivot",
                                 "leg_r_pivot", "shield", "shield_rim", "shield_boss"}) {
            EXPECT_GE(node_named(model, name), 0) << name;
        }
        ASSERT_EQ(model.skins.size(), 1U);
        const Bounds b = bounds_of(scene_points(model));
        // Accepts a full extent of 1.6 to 2.0, measured in the rest pose because scene_points()
        // does not move skinned vertices.
        EXPECT_NEAR(b.hi.y - b.lo.y, 1.8F, 0.2F);  // hats included
        // Its left hand is on the +x side.
        EXPECT_GT(node_global(model, node_named(model, "hand_l"))[3].x, 0.0F);
    }
}

TEST(CatalogueModels, MobsHaveAttackIdleWalkAndDifferInSize) {
    float smallest = 100.0F, largest = 0.0F;
    for (const auto& word : kMobs) {
        SCOPED_TRACE(word);
        const auto model = load_glb(model_path(word));
        // Mobs may carry further clips, but these three must come first because they are found by
        // index.
        ASSERT_GE(model.animations.size(), 3U);
        EXPECT_EQ(model.animations[0].name, "attack");
        EXPECT_EQ(model.animations[1].name, "idle");
        EXPECT_EQ(model.animations[2].name, "walk");
        const Bounds b = bounds_of(scene_points(model));
        // Takes the top of the box, not its extent, so size here means height above y = 0.
        smallest = std::min(smallest, b.hi.y);
        largest = std::max(largest, b.hi.y);
    }
    EXPECT_LT(smallest, 1.3F);  // the goblin
    EXPECT_GT(largest, 3.0F);   // the frost giant
}

TEST(CatalogueModels, NpcsStandStill) {
    for (const auto& word : kNpcs) {
        SCOPED_TRACE(word);
        const auto model = load_glb(model_path(word));
        EXPECT_TRUE(model.animations.empty());
        const Bounds b = bounds_of(scene_points(model));
        EXPECT_NEAR(b.lo.y, 0.0F, 0.05F);
        EXPECT_GT(b.hi.y, 1.6F);
    }
}

TEST(CatalogueModels, BuildingsFitTheirFootprintAroundTheOriginWithTheDoorAtPlusZ) {
    struct Case {
        const char* word;
        float width;  // along x
        float depth;  // along z
    };
    for (const Case& c : {Case{"house_small", 2, 3}, Case{"chapel", 4, 6}, Case{"tavern", 7, 4}}) {
        SCOPED_TRACE(c.word);
        const auto model = load_glb(model_path(c.word));
        const Bounds b = bounds_of(scene_points(model));
        EXPECT_NEAR(b.lo.y, 0.0F, 0.01F);
        // Roof eaves may overhang the footprint a little.
        EXPECT_LE(b.hi.x - b.lo.x, c.width + 0.5F);
        // With 0.5 of slack on both axes, house_small may measure up to 2.5 by 3.5.
        EXPECT_LE(b.hi.z - b.lo.z, c.depth + 0.5F);
        EXPECT_NEAR(b.centre().x, 0.0F, 0.3F);
        EXPECT_NEAR(b.centre().z, 0.0F, 0.3F);
        const int door = node_named(model, "door");
        // A missing door gives -1, which must not reach subtree_points() as a node index.
        ASSERT_GE(door, 0);
        // Tests the door's lowest z, so the whole door must lie near the front edge: for the
        // chapel, beyond 6 * 0.5 - 0.3 = 2.7. The identity placement applies the door's own
        // transform but not that of a parent node.
        EXPECT_GT(bounds_of(subtree_points(model, door, glm::mat4(1.0F))).lo.z, c.depth * 0.5F - 0.3F);
    }
}

TEST(CatalogueModels, PropsCarryEveryAttributeTheBakerReads) {
    for (const char* word : {"tree", "rock"}) {
        SCOPED_TRACE(word);
        const auto model = load_glb(model_path(word));
        EXPECT_TRUE(model.skins.empty());
        int primitives = 0;
        for (const auto& mesh : model.meshes) {
            for (const auto& p : mesh.primitives) {
                ++primitives;
                for (const char* attribute : {"POSITION", "NORMAL", "TEXCOORD_0"})
                    EXPECT_TRUE(p.attributes.count(attribute)) << attribute;
                // tinygltf stores -1 for an absent index, so these checks demand an index buffer
                // and a material. The material check is an ASSERT because the next line indexes
                // with it.
                EXPECT_GE(p.indices, 0);
                ASSERT_GE(p.material, 0);
                EXPECT_NE(model.materials[static_cast<size_t>(p.material)].alphaMode, "BLEND");
            }
        }
        EXPECT_GT(primitives, 1);
    }
}

}  // namespace
}  // namespace asset_gen::testing
