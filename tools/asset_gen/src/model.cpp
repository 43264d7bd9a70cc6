/*
 * Adds materials, nodes and meshes to a model, and works out where a node sits. Everything refers
 * to everything else by index, so growing the vectors never breaks a link, whereas removing or
 * reordering entries would.
 */
#include "model.h"

#include <glm/gtc/color_space.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace asset_gen {

// Only the name is compared: a second material with the same name but another colour gets the
// first one's look.
int material(Model& model, const Material& wanted) {
    for (size_t i = 0; i < model.materials.size(); ++i) {
        if (model.materials[i].name == wanted.name) return static_cast<int>(i);
    }
    model.materials.push_back(wanted);
    return static_cast<int>(model.materials.size() - 1);
}

int add_node(Model& model, std::string name, int parent, glm::vec3 translation) {
    Node node;
    node.name = std::move(name);
    node.parent = parent;
    node.translation = translation;
    model.nodes.push_back(std::move(node));
    return static_cast<int>(model.nodes.size() - 1);
}

// The node gets no translation, so the mesh sits at its parent's origin.
int add_piece(Model& model, std::string name, int parent, const Material& mat, Mesh mesh) {
    const int node = add_node(model, std::move(name), parent);
    const int index = material(model, mat);
    model.nodes[static_cast<size_t>(node)].parts.push_back({index, std::move(mesh)});
    return node;
}

glm::mat4 local_matrix(const Node& node) {
    return glm::translate(glm::mat4(1.0F), node.translation) * glm::mat4_cast(node.rotation) *
           glm::scale(glm::mat4(1.0F), node.scale);
}

// Climbs to the root, multiplying each parent on the left. A negative index ends the walk, so -1
// yields the identity; a cycle of parents would never end.
glm::mat4 global_matrix(const Model& model, int node) {
    glm::mat4 m(1.0F);
    for (int n = node; n >= 0; n = model.nodes[static_cast<size_t>(n)].parent) {
        m = local_matrix(model.nodes[static_cast<size_t>(n)]) * m;
    }
    return m;
}

Material flat(std::string name, glm::vec3 rgb, float roughness) {
    Material m;
    m.name = std::move(name);
    m.base_color = glm::vec4(glm::convertSRGBToLinear(rgb), 1.0F);
    m.roughness = roughness;
    return m;
}

// Nothing is clamped: 0.9 at strength 2 gives 1.8.
Material glowing(std::string name, glm::vec3 rgb, float strength) {
    Material m = flat(std::move(name), rgb);
    m.emissive = rgb * strength;
    return m;
}

}  // namespace asset_gen
