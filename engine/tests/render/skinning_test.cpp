/*
 * Checks that a mesh follows its joints, using a two-joint bar whose bent shape is easy to work
 * out by hand. Rig places the joints in a world, append_joint_matrices turns them into matrices
 * relative to the mesh, and the vertex stage applies these before the mesh's own transform. The
 * results are compared at three levels: the matrices themselves, vertices captured from the GPU
 * against a CPU version of the formula, and pixels of rendered pictures, shadows included. A final
 * test builds the joints as an entity hierarchy and lets an app update produce the frame.
 */
#include "engine/render/skinning.h"

#include <memory>
#include <string>

#include <epoxy/gl.h>
#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/app/app.h"
#include "engine/ecs/world.h"
#include "engine/render/render_plugin.h"
#include "engine/render/standard_shader.h"
#include "engine/transform/transform.h"
#include "render/gl_test_context.h"
#include "render/picture.h"

namespace engine {
namespace {

using testing::GlTest;
using testing::Picture;
using testing::Rgba;

// A bar 0.4 wide and 2 high standing on the origin, in three rings of four vertices: the bottom ring
// follows joint 0 (at the origin), the top ring joint 1 (at y = 1), the middle ring both halves.
Mesh two_joint_bar() {
    Mesh mesh;
    const float h = 0.2f;
    // The corners run around the square, so neighbouring entries share an edge; the index loop
    // below depends on that.
    const glm::vec2 corners[4] = {{-h, -h}, {h, -h}, {h, h}, {-h, h}};
    for (int ring = 0; ring < 3; ++ring) {
        for (const glm::vec2 c : corners) {
            mesh.positions.emplace_back(c.x, static_cast<float>(ring), c.y);
            mesh.normals.push_back(glm::normalize(glm::vec3(c.x, 0.0f, c.y)));
            // Four slots are always present. The two spare ones name joint 0 with weight 0, so
            // they add nothing yet still point at a valid joint.
            mesh.joints.emplace_back(0, 1, 0, 0);
            // Gives 0, 0.5 and 1 for the three rings, so the two weights of a vertex always sum to
            // 1.
            const float top = static_cast<float>(ring) * 0.5f;
            mesh.weights.emplace_back(1.0f - top, top, 0.0f, 0.0f);
        }
    }
    std::vector<std::uint32_t> indices;
    for (std::uint32_t ring = 0; ring < 2; ++ring) {
        for (std::uint32_t side = 0; side < 4; ++side) {
            // The remainder closes the loop around the bar. For ring 0 and side 3, a is 3 and b is
            // 0, giving the triangles 3, 0, 4 and 3, 4, 7. Adding 4 moves to the same corner one
            // ring up.
            const std::uint32_t a = ring * 4 + side, b = ring * 4 + (side + 1) % 4;
            indices.insert(indices.end(), {a, b, b + 4, a, b + 4, a + 4});
        }
    }
    mesh.indices = indices;
    return mesh;
}

// The skinning formula on the CPU: the weighted sum of (joint global x inverse bind) applied to the
// bind-pose position; the normal turned by that sum's inverse transpose.
struct Skinned {
    glm::vec3 position;
    glm::vec3 normal;
};

// With the elbow at 90 degrees, the top vertex (0.2, 2, 0.2) goes to (0.2, 1, 0.2) by the inverse
// bind, turns to (-1, 0.2, 0.2) and ends at (-1, 1.2, 0.2). The vertex's joint numbers must be
// valid in both matrix lists.
Skinned reference_skin(const Mesh& mesh, std::size_t v, const std::vector<glm::mat4>& joint_globals,
                       const std::vector<glm::mat4>& inverse_binds) {
    glm::mat4 blend(0.0f);
    for (int k = 0; k < 4; ++k) {
        const std::size_t j = mesh.joints[v][k];
        blend += mesh.weights[v][k] * (joint_globals[j] * inverse_binds[j]);
    }
    // The inverse needs a blend that does not collapse. Equal shares of two joints 180 degrees
    // apart about z would flatten x and y to zero; at 90 degrees the determinant is still 0.5.
    return {glm::vec3(blend * glm::vec4(mesh.positions[v], 1.0f)),
            glm::normalize(glm::inverse(glm::transpose(glm::mat3(blend))) * mesh.normals[v])};
}

// The two joints' entities in a world, and the bar's skin naming them.
struct Rig {
    World world;
    Entity root, elbow;
    SkinnedMesh skin;
    // Joint 1 rests at y = 1, so its inverse bind moves the mesh down by 1 and puts the pivot at
    // the origin before the joint turns it.
    std::vector<glm::mat4> inverse_binds{glm::mat4(1.0f), glm::translate(glm::mat4(1.0f), {0, -1, 0})};
    std::vector<glm::mat4> joint_globals;

    // The angle turns the elbow about z, and root_world carries the whole rig along. Positive
    // angles lean the upper half towards -x.
    explicit Rig(float elbow_degrees, glm::mat4 root_world = glm::mat4(1.0f)) {
        const glm::mat4 elbow_local = glm::rotate(glm::translate(glm::mat4(1.0f), {0, 1, 0}),
                                                  glm::radians(elbow_degrees), glm::vec3(0, 0, 1));
        joint_globals = {root_world, root_world * elbow_local};
        // The global transforms are written directly, so the joints need no parent links and no
        // system has to run before they are read.
        root = world.spawn(GlobalTransform{joint_globals[0]});
        elbow = world.spawn(GlobalTransform{joint_globals[1]});
        // The skin gets its own copy of the inverse binds. A test that wants different ones must
        // replace the skin's pointer; editing the vector in the rig has no effect on it.
        skin = SkinnedMesh{{root, elbow}, std::make_shared<const std::vector<glm::mat4>>(inverse_binds)};
    }
};

TEST(JointMatrices, are_joint_times_inverse_bind_relative_to_the_mesh) {
    Rig rig(90.0f, glm::translate(glm::mat4(1.0f), {3, 0, 0}));
    const glm::mat4 mesh_world = glm::translate(glm::mat4(1.0f), {0, 0, -2});
    std::vector<glm::mat4> out(2, glm::mat4(0.0f));  // matrices of an earlier skin
    const JointRange range = append_joint_matrices(rig.world, rig.skin, mesh_world, out);
    // The matrices go behind the two already in the list, and the range has to say so, or the mesh
    // would be posed with another skin's joints.
    EXPECT_EQ(range.first, 2u);
    EXPECT_EQ(range.count, 2u);
    ASSERT_EQ(out.size(), 4u);
    const std::vector<glm::mat4>& globals = rig.joint_globals;
    for (std::size_t j = 0; j < 2; ++j) {
        // Multiplying by the mesh's world matrix undoes the step into mesh space. With the root at
        // x = 3 and the mesh at z = -2, the root's own matrix is a move by (3, 0, 2).
        const glm::mat4 world_space = mesh_world * out[2 + j];
        const glm::mat4 expected = globals[j] * rig.inverse_binds[j];
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r) EXPECT_NEAR(world_space[c][r], expected[c][r], 1e-5f) << j;
    }
}

TEST(JointMatrices, a_despawned_joint_or_missing_inverse_bind_keeps_the_bind_pose) {
    Rig rig(45.0f);
    rig.world.despawn(rig.elbow);
    // One inverse bind for two joints: the elbow now lacks both its entity and its bind matrix.
    rig.skin.inverse_bind_matrices = std::make_shared<const std::vector<glm::mat4>>(1, glm::mat4(1.0f));
    std::vector<glm::mat4> out;
    append_joint_matrices(rig.world, rig.skin, glm::mat4(1.0f), out);
    // The lost joint still takes up a slot. Vertices refer to joints by position, so leaving it
    // out would shift the ones after it.
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[1], glm::mat4(1.0f));

    // Here the joint is alive and only the list of inverse binds is absent, so its transform must
    // still be used.
    Rig other(45.0f);
    other.skin.inverse_bind_matrices = nullptr;
    out.clear();
    append_joint_matrices(other.world, other.skin, glm::mat4(1.0f), out);
    EXPECT_EQ(out[1], other.joint_globals[1]) << "identity inverse bind";
}

class SkinningTest : public GlTest {
  protected:
    void SetUp() override {
        bar_ = upload_mesh(renderer_.meshes, mesh_);
        target_ = upload_image(renderer_.textures, make_render_target(kSize));
        ASSERT_TRUE(bar_.is_valid() && target_.is_valid());
        const GpuMesh* gpu = renderer_.meshes.get(bar_);
        // Without this check, a mesh uploaded without its joint data would show up only later, as
        // a bar that refuses to bend.
        ASSERT_TRUE(gpu && gpu->skin_buffer != 0u) << "joints and weights went up with the mesh";
    }
    void TearDown() override {
        destroy_mesh(renderer_.meshes, bar_);
        destroy_texture(renderer_.textures, target_);
    }

    // The bar, bent by the rig, unlit red (or with `program`), seen from +z.
    RenderFrame frame(const Rig& rig, GpuProgramHandle program = {}) const {
        RenderFrame f;
        StandardMaterial red;
        red.unlit = true;
        // The bar has no end caps, so its inner sides can come into view. Drawing both sides keeps
        // the picture independent of which way the triangles face.
        red.cull_mode = CullMode::None;
        red.base_color = Color::srgb(1, 0, 0);
        f.materials = {draw_material(red, {}, program)};
        DrawItem item{bar_, 0, mesh_world_};
        // The mesh transform must be the same as the item's. The matrices contain its inverse and
        // the vertex stage applies it again, so the two cancel out and the bar stands where the
        // rig is.
        item.joints = append_joint_matrices(rig.world, rig.skin, mesh_world_, f.joint_matrices);
        f.items = {item};
        CameraView camera;
        // Level with the elbow, halfway up the bar, so both the upright and the bent pose fit in
        // view.
        camera.world = glm::translate(glm::mat4(1.0f), {0, 1, 6});
        camera.target = target_;
        camera.clear_color = Color::srgb(0, 0, 1);
        f.cameras = {camera};
        return f;
    }

    static constexpr std::uint32_t kSize = 120;
    const Mesh mesh_ = two_joint_bar();
    // Off the origin on purpose. Were the offset applied once too often, the bar would cover x
    // from 0.1 to 0.5 and miss the sample point at x = 0.
    const glm::mat4 mesh_world_ = glm::translate(glm::mat4(1.0f), {0.3f, 0, 0});
    GpuMeshHandle bar_;
    GpuTextureHandle target_;
};

// What the standard vertex stage gives for one vertex.
struct VertexOut {
    // The captured bytes are read straight into this struct, so the order and types of its fields
    // must match the list of varyings handed to GL, with no padding between them.
    glm::vec3 position;
    glm::vec3 normal;
};

// Runs the standard vertex stage over the bar's vertices and captures its world positions and normals.
std::vector<VertexOut> run_vertex_stage(Renderer& renderer, GpuMeshHandle bar, const RenderFrame& f) {
    // Linking wants a fragment stage, but its output is never used, so the smallest one will do.
    std::string fragment = "#version 330 core\nout vec4 o_color;\nvoid main() { o_color = vec4(1.0); }\n";
    const std::string vertex(standard_vertex_source());
    GLuint vs = glCreateShader(GL_VERTEX_SHADER), fs = glCreateShader(GL_FRAGMENT_SHADER);
    const char* v_src = vertex.c_str();
    const char* f_src = fragment.c_str();
    glShaderSource(vs, 1, &v_src, nullptr);
    glShaderSource(fs, 1, &f_src, nullptr);
    glCompileShader(vs);
    glCompileShader(fs);
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    const char* varyings[] = {"v_world_position", "v_world_normal"};
    // The choice of captured outputs takes effect at the next link, so this has to come before
    // glLinkProgram.
    glTransformFeedbackVaryings(program, 2, varyings, GL_INTERLEAVED_ATTRIBS);
    glLinkProgram(program);
    // Still attached, the shaders are only marked here; GL frees them together with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    EXPECT_EQ(linked, GL_TRUE);

    const GpuMesh* mesh = renderer.meshes.get(bar);
    if (!mesh) return {};
    // Three rings of four vertices; has to follow two_joint_bar() if that changes.
    const std::size_t n = 12;
    GLuint captured = 0;
    glGenBuffers(1, &captured);
    glBindBuffer(GL_TRANSFORM_FEEDBACK_BUFFER, captured);
    glBufferData(GL_TRANSFORM_FEEDBACK_BUFFER, static_cast<GLsizeiptr>(n * sizeof(VertexOut)), nullptr,
                 GL_STATIC_READ);
    // Feedback writes to the indexed binding point 0. This call also leaves the buffer on the
    // general target, which the read-back below uses.
    glBindBufferBase(GL_TRANSFORM_FEEDBACK_BUFFER, 0, captured);

    upload_joint_matrices(renderer.joints, f.joint_matrices);
    glUseProgram(program);
    const glm::mat4 identity(1.0f);
    const glm::mat3 normal_identity(1.0f);
    glUniformMatrix4fv(glGetUniformLocation(program, "u_model"), 1, GL_FALSE,
                       glm::value_ptr(f.items[0].world));
    // The identity is right only because the item's transform is a pure move; a turned or scaled
    // one would need its real normal matrix.
    glUniformMatrix3fv(glGetUniformLocation(program, "u_normal_matrix"), 1, GL_FALSE,
                       glm::value_ptr(normal_identity));
    // Clip positions are thrown away and only world-space outputs are captured, so no camera is
    // needed.
    glUniformMatrix4fv(glGetUniformLocation(program, "u_view_proj"), 1, GL_FALSE, glm::value_ptr(identity));
    // A sampler uniform takes the number of a texture unit, not the name of a texture.
    glUniform1i(glGetUniformLocation(program, "u_joint_matrices"), kJointTextureUnit);
    set_joint_range(glGetUniformLocation(program, "u_joint_range"), f.items[0].joints);

    // Stops the pipeline after the capture, so no pixel of the current framebuffer is touched.
    glEnable(GL_RASTERIZER_DISCARD);
    glBindVertexArray(mesh->vao);
    // Points drawn without the index buffer give one record per vertex in mesh order, which lets
    // the caller compare by vertex number. Triangles would repeat the shared vertices.
    glBeginTransformFeedback(GL_POINTS);
    glDrawArrays(GL_POINTS, 0, static_cast<GLsizei>(n));
    glEndTransformFeedback();
    glDisable(GL_RASTERIZER_DISCARD);

    std::vector<VertexOut> out(n);
    glGetBufferSubData(GL_TRANSFORM_FEEDBACK_BUFFER, 0, static_cast<GLsizeiptr>(n * sizeof(VertexOut)),
                       out.data());
    glBindVertexArray(0);
    glUseProgram(0);
    glDeleteBuffers(1, &captured);
    glDeleteProgram(program);
    return out;
}

TEST_F(SkinningTest, vertex_stage_matches_the_skinning_formula) {
    // The straight pose shows that nothing moves without a bend; the other two turn the elbow in
    // opposite directions, which would expose a wrong sign.
    for (const float degrees : {0.0f, 90.0f, -35.0f}) {
        const Rig rig(degrees, glm::translate(glm::mat4(1.0f), {-0.5f, 0.2f, 0}));
        const RenderFrame f = frame(rig);
        const std::vector<VertexOut> gpu = run_vertex_stage(renderer_, bar_, f);
        ASSERT_EQ(gpu.size(), mesh_.positions.size());
        for (std::size_t v = 0; v < gpu.size(); ++v) {
            const Skinned want = reference_skin(mesh_, v, rig.joint_globals, rig.inverse_binds);
            // The reference normal has unit length, so the captured one is brought to unit length
            // as well and only directions are compared.
            const glm::vec3 normal = glm::normalize(gpu[v].normal);
            for (int axis = 0; axis < 3; ++axis) {
                EXPECT_NEAR(gpu[v].position[axis], want.position[axis], 1e-4f)
                    << degrees << " degrees, vertex " << v << ", axis " << axis;
                EXPECT_NEAR(normal[axis], want.normal[axis], 1e-4f)
                    << degrees << " degrees, vertex " << v << ", normal axis " << axis;
            }
        }
    }
}

TEST_F(SkinningTest, bar_bends_on_the_picture_when_its_joint_turns) {
    const Rig straight(0.0f);
    const Rig bent(90.0f);  // the upper half points along -x
    const Picture before = testing::draw_picture(renderer_, frame(straight), target_, kSize);
    const Picture after = testing::draw_picture(renderer_, frame(bent), target_, kSize);
    // Both points are the same spot on the bar, 0.8 above the elbow at y = 1. A quarter turn about
    // z takes that offset from (0, 0.8) to (-0.8, 0).
    const glm::vec3 upright_tip(0.0f, 1.8f, 0.0f);
    const glm::vec3 bent_tip(-0.8f, 1.0f, 0.0f);
    const Rgba red{255, 0, 0, 255};
    EXPECT_EQ(before.at_world(upright_tip).r, red.r);
    // The background is pure blue and the bar pure red, so a single channel tells which of them
    // was hit.
    EXPECT_EQ(before.at_world(bent_tip).b, 255) << "background";
    EXPECT_EQ(after.at_world(upright_tip).b, 255) << "the tip has left";
    EXPECT_EQ(after.at_world(bent_tip).r, red.r);
    EXPECT_EQ(after.at_world(bent_tip).b, 0);
}

TEST_F(SkinningTest, replaced_fragment_stage_draws_its_colour_on_a_skinned_mesh) {
    std::string error;
    const GpuProgramHandle magenta = add_standard_program(
        renderer_, "void main() { standard_base_color(); o_color = vec4(1.0, 0.0, 1.0, 1.0); }\n", error);
    ASSERT_TRUE(magenta.is_valid()) << error;
    // The frame holds its own copies of the joint matrices, so the temporary rig does not have to
    // outlive this call.
    const Picture p = testing::draw_picture(renderer_, frame(Rig(90.0f), magenta), target_, kSize);
    const Rgba tip = p.at_world({-0.8f, 1.0f, 0.0f});
    EXPECT_EQ(tip.r, 255);
    EXPECT_EQ(tip.g, 0);
    EXPECT_EQ(tip.b, 255);
    EXPECT_EQ(p.at_world({0.0f, 1.8f, 0.0f}).b, 255) << "the straight pose is not drawn";
    // Magenta has full blue too, so it is the missing red that shows this pixel to be background.
    EXPECT_EQ(p.at_world({0.0f, 1.8f, 0.0f}).r, 0);
    destroy_program(renderer_, magenta);
}

TEST_F(SkinningTest, shadow_pass_draws_the_skinned_pose) {
    const GpuMeshHandle ground = upload_mesh(renderer_.meshes, make_quad({6, 6}));
    // Seen from above, the sun travelling towards +z: a part at height h throws its shadow h further on.
    const auto picture = [&](const Rig& rig) {
        RenderFrame f = frame(rig);
        StandardMaterial grey;
        grey.base_color = Color::srgb(0.7f, 0.7f, 0.7f);
        f.materials.push_back(draw_material(grey));
        f.items.push_back(
            DrawItem{ground, 1, glm::rotate(glm::mat4(1.0f), glm::radians(-90.0f), glm::vec3(1, 0, 0))});
        DirectionalLight sun{Color::white(), 10000.0f};
        sun.shadows_enabled = true;
        f.lights.directional = DirectionalLightView{sun, glm::normalize(glm::vec3(0, -1, 1))};
        f.lights.ambient = AmbientLight{Color::white(), 300.0f};
        f.cameras[0].world = glm::inverse(glm::lookAt(glm::vec3(0, 8, 4), glm::vec3(0), glm::vec3(0, 1, 0)));
        return testing::draw_picture(renderer_, f, target_, kSize);
    };
    const Picture straight = picture(Rig(0.0f));
    const Picture bent = picture(Rig(90.0f));  // the upper half lies along -x at height 1
    // The arm's shadow at height 1 falls around z = 1 for x between -1 and 0. The upright bar's
    // shadow stays within 0.2 of x = 0, so it reaches neither sample point.
    const glm::vec3 under_bent_arm(-0.7f, 0.0f, 1.0f);
    const glm::vec3 beside(0.7f, 0.0f, 1.0f);
    EXPECT_GT(bent.at_world(beside).brightness(), bent.at_world(under_bent_arm).brightness() + 100);
    // The control: with a straight bar both points are equally lit, so the difference above can
    // only come from the bent pose.
    EXPECT_NEAR(straight.at_world(under_bent_arm).brightness(), straight.at_world(beside).brightness(), 6);
    destroy_mesh(renderer_.meshes, ground);
}

TEST(RenderPluginSkinning, skinned_entities_draw_with_their_joints_matrices) {
    testing::HiddenRenderApp hidden(64, 64);
    App& app = hidden.app;
    World& world = app.world();
    const Handle<Mesh> bar = world.resource_mut<Assets<Mesh>>().add(two_joint_bar());
    const Handle<Mesh> plain = world.resource_mut<Assets<Mesh>>().add(make_cuboid({1, 1, 1}));
    const Handle<StandardMaterial> grey =
        world.resource_mut<Assets<StandardMaterial>>().add(StandardMaterial{});
    world.spawn(Camera{}, Transform::from_xyz(0, 0, 5));
    const Entity model = world.spawn(Transform::from_xyz(2, 0, 0));
    const Entity root = world.spawn(Transform{});
    const Entity elbow = world.spawn(Transform::from_rotation(glm::angleAxis(1.0f, glm::vec3(0, 0, 1))));
    world.add_child(model, root);
    world.add_child(root, elbow);
    // The elbow was spawned with a rotation only; this sets its pivot at the bar's middle ring,
    // matching the second inverse bind.
    world.get_mut<Transform>(elbow)->translation = {0, 1, 0};
    using Binds = std::vector<glm::mat4>;
    const auto binds =
        std::make_shared<const Binds>(Binds{glm::mat4(1.0f), glm::translate(glm::mat4(1.0f), {0, -1, 0})});
    const Entity mesh =
        world.spawn(Mesh3d{bar}, MeshMaterial3d{grey}, Transform{}, SkinnedMesh{{root, elbow}, binds});
    world.add_child(model, mesh);
    // Further primitives of the same skinned node share its matrices, whether they share its inverse binds
    // or hold an equal copy.
    const Entity second =
        world.spawn(Mesh3d{bar}, MeshMaterial3d{grey}, Transform{}, SkinnedMesh{{root, elbow}, binds});
    world.add_child(model, second);
    const Entity copy = world.spawn(Mesh3d{bar}, MeshMaterial3d{grey}, Transform{},
                                    SkinnedMesh{{root, elbow}, std::make_shared<const Binds>(*binds)});
    world.add_child(model, copy);
    // A skin on a mesh without joint attributes is drawn rigid.
    world.spawn(Mesh3d{plain}, MeshMaterial3d{grey}, Transform{}, SkinnedMesh{{root, elbow}, binds});
    // Only local transforms and parent links were set up. The update has to derive the global ones
    // before it builds the joint matrices.
    app.update();

    const RenderFrame& frame = world.resource<RenderContext>().frame;
    ASSERT_EQ(frame.items.size(), 4u);
    // Two matrices in total, not six: the three skinned entities use one shared block, and the
    // rigid cube adds none.
    ASSERT_EQ(frame.joint_matrices.size(), 2u);
    int skinned = 0;
    for (const DrawItem& item : frame.items) {
        if (item.joints.count == 0) continue;
        ++skinned;
        EXPECT_EQ(item.joints.first, 0u);
        EXPECT_EQ(item.joints.count, 2u);
        // Root and mesh sit at the same place: the elbow's matrix is its own turn about its pivot.
        const glm::vec4 tip = item.world * frame.joint_matrices[1] * glm::vec4(0, 2, 0, 1);
        // The vertex at height 2 is 1 above the pivot. Turned by 1 radian it sits at (-0.841,
        // 0.540) from there; adding the pivot's height and the model's x of 2 gives about (1.159,
        // 1.540).
        EXPECT_NEAR(tip.x, 2.0f - std::sin(1.0f), 1e-5f);
        EXPECT_NEAR(tip.y, 1.0f + std::cos(1.0f), 1e-5f);
    }
    // Makes sure the checks in the loop ran for the three bars and that the cube was passed over.
    EXPECT_EQ(skinned, 3);
}

}  // namespace
}  // namespace engine
