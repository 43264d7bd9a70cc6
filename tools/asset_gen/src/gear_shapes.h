#pragma once

#include <string>
#include <vector>

#include "humanoid.h"
#include "items/item_def.h"
#include "model.h"

namespace asset_gen {

// Geometry with its own material, not yet tied to a model.
struct Shape {
    Material material;
    Mesh mesh;
};
using Shapes = std::vector<Shape>;

enum class Side { None, Left, Right };

// One node of an armour piece, in the model space of the standard hero (rest pose).
struct ArmourPart {
    std::string node;
    Side side = Side::None;
    Shapes shapes;
};

enum class HeldKind { Sword, Dagger, Staff, Shield, Axe, Pickaxe };

// The standard hero body (rest pose) that worn gear is fitted to.
const HumanoidRig& reference_rig();

// The accent colour that tells the quality tiers (item levels 4 to 20) apart; level 0 is plain iron.
glm::vec3 tier_color(int item_level);

// The body colour of a piece of that kind and level, as models and icons show it.
glm::vec3 armour_color(game::ArmorKind kind, int item_level);

// Held items in the space of the holding hand's joint (the right hand; the shield the left hand):
// the fist closes around the origin's lower side, forward is +z.
Shapes held_shapes(HeldKind kind, int item_level);

// A round shield on the left forearm in the left hand's space, split so the parts can be named.
struct ShieldShapes {
    Shapes board;
    Shapes rim;
    Shapes boss;
};
ShieldShapes shield_shapes(int item_level);

// The parts of one armour piece ("Head", "Chest", "Legs", "Hands", "Feet", "Wrists").
std::vector<ArmourPart> armour_parts(game::ArmorKind kind, const std::string& slot, int item_level);
// A cape hanging from the shoulders, in model space.
Shapes cloak_shapes(int item_level);

// Binds held gear to a hand of a figure, scaled with the figure's height.
void hold(HumanoidRig& rig, int hand, HeldKind kind, int item_level);

// Adds shapes to a node of a model.
void add_shapes(Model& model, int node, const Shapes& shapes, const glm::mat4& transform = glm::mat4(1.0F));

}  // namespace asset_gen
