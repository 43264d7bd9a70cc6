// Skinned characters with a shadowed sun: 200 procedural characters of 30 joints each, every joint
// turning every frame, on a ground plane, into a 1920x1080 window.
//   skinned_frame_200x30    whole frame: animation, transforms, extraction, planning, shadow and opaque
//                           passes, glFinish
//   skinned_cpu_200x30      our CPU work of a frame without the driver: extraction (joint matrices
//                           included) and planning (draw order, cascade, casters)
//   skinned_pose_200x30     the animation stand-in and transform propagation that come before it
// Run under a display, e.g. xvfb-run -a -s "-screen 0 1920x1080x24" bench/render_bench
#include <cmath>
#include <memory>
#include <stdexcept>
#include <vector>

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/app/app.h"
#include "engine/render/render_plugin.h"
#include "engine/render/shadow.h"
#include "engine/transform/transform.h"
#include "engine/window/window.h"

namespace skinned_bench {

using namespace engine;

constexpr int kCharacters = 200;

// A rig of 30 joints: a spine of 9 from the hips, two arms of 5 from the top of the spine, two legs of
// 5 from the hips, and a head. Each joint's parent index, and its offset from the parent.
struct RigJoint {
    int parent;
    glm::vec3 offset;
};

std::vector<RigJoint> rig() {
    std::vector<RigJoint> joints;
    joints.push_back({-1, {0, 1.0f, 0}});
    for (int i = 1; i < 9; ++i) joints.push_back({i - 1, {0, 0.09f, 0}});
    const auto chain = [&](int from, glm::vec3 first, glm::vec3 step) {
        joints.push_back({from, first});
        for (int i = 1; i < 5; ++i) joints.push_back({static_cast<int>(joints.size()) - 1, step});
    };
    chain(8, {0.2f, 0, 0}, {0.12f, 0, 0});         // right arm
    chain(8, {-0.2f, 0, 0}, {-0.12f, 0, 0});       // left arm
    chain(0, {0.1f, -0.05f, 0}, {0, -0.19f, 0});   // right leg
    chain(0, {-0.1f, -0.05f, 0}, {0, -0.19f, 0});  // left leg
    joints.push_back({8, {0, 0.1f, 0}});           // head
    return joints;
}

// One box per joint around the joint's bind position, blended a quarter towards its parent.
Mesh body(const std::vector<RigJoint>& joints, std::vector<glm::mat4>& inverse_binds) {
    Mesh mesh;
    std::vector<glm::mat4> bind(joints.size());
    std::vector<std::uint32_t> indices;
    for (std::size_t j = 0; j < joints.size(); ++j) {
        const int parent = joints[j].parent;
        bind[j] = (parent < 0 ? glm::mat4(1.0f) : bind[static_cast<std::size_t>(parent)]) *
                  glm::translate(glm::mat4(1.0f), joints[j].offset);
        inverse_binds.push_back(glm::inverse(bind[j]));
        const Mesh box = make_cuboid(glm::vec3(0.09f));
        const auto base = static_cast<std::uint32_t>(mesh.positions.size());
        for (std::size_t v = 0; v < box.positions.size(); ++v) {
            mesh.positions.push_back(glm::vec3(bind[j] * glm::vec4(box.positions[v], 1.0f)));
            mesh.normals.push_back(box.normals[v]);
            const auto p = static_cast<std::uint16_t>(parent < 0 ? j : static_cast<std::size_t>(parent));
            mesh.joints.emplace_back(static_cast<std::uint16_t>(j), p, 0, 0);
            mesh.weights.emplace_back(0.75f, 0.25f, 0.0f, 0.0f);
        }
        for (std::size_t i = 0; i < index_count(box); ++i) indices.push_back(base + index_at(box, i));
    }
    mesh.indices = indices;
    return mesh;
}

struct Scene {
    App app;
    std::vector<std::vector<Entity>> joints;  // per character
    std::vector<RigJoint> layout = rig();
    float time = 0.0f;

    Scene() {
        WindowDesc desc;
        desc.title = "skinned bench";
        desc.present_mode = PresentMode::AutoNoVsync;
        std::string error;
        Window window;
        if (!open_window(window, desc, error)) throw std::runtime_error(error);
        app.insert_resource(std::move(window));
        app.add_plugins(transform_plugin, render_plugin);
        World& world = app.world();

        std::vector<glm::mat4> inverse_binds;
        const Handle<Mesh> mesh = world.resource_mut<Assets<Mesh>>().add(body(layout, inverse_binds));
        const auto shared_binds = std::make_shared<const std::vector<glm::mat4>>(inverse_binds);
        StandardMaterial skin_material;
        skin_material.base_color = Color::srgb(0.8f, 0.6f, 0.5f);
        const Handle<StandardMaterial> material =
            world.resource_mut<Assets<StandardMaterial>>().add(skin_material);
        StandardMaterial ground_material;
        ground_material.base_color = Color::srgb(0.3f, 0.6f, 0.3f);
        world.spawn(Mesh3d{world.resource_mut<Assets<Mesh>>().add(make_quad({80, 80}))},
                    MeshMaterial3d{world.resource_mut<Assets<StandardMaterial>>().add(ground_material)},
                    Transform::from_rotation(glm::angleAxis(glm::radians(-90.0f), glm::vec3(1, 0, 0))));

        for (int c = 0; c < kCharacters; ++c) {
            const Entity root = world.spawn(Transform::from_xyz(static_cast<float>(c % 20) * 2.0f - 19.0f,
                                                                0.0f, -static_cast<float>(c / 20) * 2.5f));
            std::vector<Entity> entities;
            for (const RigJoint& j : layout) {
                const Entity e = world.spawn(Transform::from_translation(j.offset));
                world.add_child(j.parent < 0 ? root : entities[static_cast<std::size_t>(j.parent)], e);
                entities.push_back(e);
            }
            const Entity skinned = world.spawn(Mesh3d{mesh}, MeshMaterial3d{material}, Transform{},
                                               SkinnedMesh{entities, shared_binds});
            world.add_child(root, skinned);
            joints.push_back(std::move(entities));
        }

        DirectionalLight sun{Color::white(), 12000.0f};
        sun.shadows_enabled = true;
        world.spawn(sun, CascadeShadowConfig{0.1f, 90.0f},
                    Transform::from_rotation(glm::quat(glm::vec3(-0.9f, -0.6f, 0.0f))));
        world.insert_resource(AmbientLight{Color::srgb(0.85f, 0.85f, 0.9f), 320.0f});
        world.spawn(Camera{}, Transform::from_xyz(0, 10, 14).look_at(glm::vec3(0, 0, -10)));
        animate();
        app.update();  // uploads the meshes
    }

    // Stands in for clip sampling: every joint turns a little, each character in its own phase.
    void animate() {
        time += 1.0f / 60.0f;
        World& world = app.world();
        for (std::size_t c = 0; c < joints.size(); ++c) {
            for (std::size_t j = 1; j < joints[c].size(); ++j) {
                const float angle =
                    0.3f * std::sin(time * 3.0f + static_cast<float>(c) * 0.37f + static_cast<float>(j));
                if (Transform* t = world.get_mut<Transform>(joints[c][j]))
                    t->rotation = glm::angleAxis(angle, glm::vec3(0, 0, 1));
            }
        }
    }

    void make_current() {
        const Window& window = app.world().resource<Window>();
        SDL_GL_MakeCurrent(window.handle, window.gl_context);
    }

    static Scene& get() {
        static Scene scene;
        scene.make_current();
        return scene;
    }
};

void skinned_frame_200x30(benchmark::State& state) {
    Scene& s = Scene::get();
    for (auto _ : state) {
        s.animate();
        s.app.update();
        glFinish();
    }
    const Renderer& renderer = s.app.world().resource<RenderContext>().renderer;
    state.counters["draws"] = renderer.stats.draws;
    state.counters["shadow_draws"] = renderer.stats.shadow_draws;
}
BENCHMARK(skinned_frame_200x30)->Unit(benchmark::kMillisecond)->UseRealTime();

void skinned_cpu_200x30(benchmark::State& state) {
    Scene& s = Scene::get();
    World& world = s.app.world();
    auto& context = world.resource_mut<RenderContext>();
    const glm::uvec2 size = physical_size(s.app.world().resource<Window>());
    for (auto _ : state) {
        extract_frame(world, context);
        benchmark::DoNotOptimize(plan_frame(context.renderer, context.frame, size));
    }
    state.counters["joint_matrices"] = static_cast<double>(context.frame.joint_matrices.size());
}
BENCHMARK(skinned_cpu_200x30)->Unit(benchmark::kMicrosecond);

void skinned_pose_200x30(benchmark::State& state) {
    Scene& s = Scene::get();
    for (auto _ : state) {
        s.animate();
        propagate_transforms(s.app.world());
    }
}
BENCHMARK(skinned_pose_200x30)->Unit(benchmark::kMicrosecond);

}  // namespace skinned_bench
