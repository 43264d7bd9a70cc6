// Frame cost of the renderer: 1,000 meshes with 20 materials into a 1920x1080 window.
//   frame_1000_meshes      whole frame, CPU and GPU (glFinish), on whatever GL the display offers
//   plan_1000_meshes       our CPU work of a frame without the driver: ordering, batching, matrices
//   extract_1000_entities  our CPU work of gathering the same scene from the ECS world
// Run under a display, e.g. xvfb-run -a -s "-screen 0 1920x1080x24" bench/render_bench
#include <cstdio>
#include <stdexcept>

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/app/app.h"
#include "engine/render/render_plugin.h"
#include "engine/transform/transform.h"
#include "engine/window/window_plugin.h"

namespace render_bench {

using namespace engine;

constexpr int kMeshes = 1000;
constexpr int kMaterials = 20;
constexpr int kShapes = 50;

glm::vec3 spot(int i) {
    // A 40 x 25 grid in front of the camera.
    return {static_cast<float>(i % 40) - 20.0f, static_cast<float>((i / 40) % 5) * 0.5f,
            -static_cast<float>(i / 40) * 1.5f};
}

StandardMaterial material(int i) {
    StandardMaterial m;
    m.base_color = Color::srgb(0.2f + 0.04f * static_cast<float>(i), 0.5f,
                               0.8f - 0.03f * static_cast<float>(i), i % 5 == 4 ? 0.5f : 1.0f);
    m.alpha_mode = i % 5 == 4 ? AlphaMode::Blend : AlphaMode::Opaque;
    m.perceptual_roughness = 0.3f + 0.03f * static_cast<float>(i);
    return m;
}

Mesh shape(int i) {
    return make_cuboid(glm::vec3(0.4f + 0.01f * static_cast<float>(i)));
}

void lights(SceneLights& out) {
    out.directional = DirectionalLightView{DirectionalLight{Color::white(), 10000.0f}, {-0.4f, -1.0f, -0.3f}};
    for (int i = 0; i < 4; ++i) {
        out.points.push_back(PointLightView{PointLight{Color::white(), 200000.0f, 15.0f},
                                            {static_cast<float>(i) * 8.0f - 12.0f, 3.0f, -10.0f}});
    }
    out.ambient = AmbientLight{Color::white(), 200.0f};
}

glm::mat4 camera_world() {
    return glm::inverse(glm::lookAt(glm::vec3(0, 12, 18), glm::vec3(0, 0, -15), glm::vec3(0, 1, 0)));
}

// One window and renderer for the whole program.
struct Scene {
    Window window;
    Renderer renderer;
    RenderFrame frame;

    Scene() {
        WindowDesc desc;
        desc.title = "render bench";
        desc.present_mode = PresentMode::AutoNoVsync;
        std::string error;
        if (!open_window(window, desc, error) || !init_renderer(renderer, error))
            throw std::runtime_error(error);
        std::vector<GpuMeshHandle> meshes;
        for (int i = 0; i < kShapes; ++i) meshes.push_back(upload_mesh(renderer.meshes, shape(i)));
        for (int i = 0; i < kMaterials; ++i) frame.materials.push_back(draw_material(material(i)));
        for (int i = 0; i < kMeshes; ++i) {
            frame.items.push_back(DrawItem{meshes[static_cast<std::size_t>(i % kShapes)],
                                           static_cast<std::uint32_t>(i % kMaterials),
                                           glm::translate(glm::mat4(1.0f), spot(i))});
        }
        lights(frame.lights);
        CameraView camera;
        camera.world = camera_world();
        camera.clear_color = Color::srgb(0.4f, 0.5f, 0.7f);
        frame.cameras.push_back(camera);
    }
    static Scene& get() {
        static Scene scene;
        return scene;
    }
};

void frame_1000_meshes(benchmark::State& state) {
    Scene& s = Scene::get();
    const glm::uvec2 size = physical_size(s.window);
    for (auto _ : state) {
        render_frame(s.renderer, s.frame, size);
        glFinish();
    }
    state.counters["draws"] = s.renderer.stats.draws;
    state.counters["batches"] = s.renderer.stats.batches;
}
BENCHMARK(frame_1000_meshes)->Unit(benchmark::kMillisecond)->UseRealTime();

void plan_1000_meshes(benchmark::State& state) {
    Scene& s = Scene::get();
    const glm::uvec2 size = physical_size(s.window);
    for (auto _ : state) benchmark::DoNotOptimize(plan_frame(s.renderer, s.frame, size));
}
BENCHMARK(plan_1000_meshes)->Unit(benchmark::kMicrosecond);

void extract_1000_entities(benchmark::State& state) {
    Scene& s = Scene::get();
    App app;
    // The scene's window, borrowed: the app must not close it when it ends (see the end of this function).
    Window borrowed;
    borrowed.desc = s.window.desc;
    borrowed.handle = s.window.handle;
    borrowed.gl_context = s.window.gl_context;
    app.insert_resource(std::move(borrowed));
    app.add_plugins(transform_plugin, render_plugin);
    World& world = app.world();
    std::vector<Handle<Mesh>> meshes;
    std::vector<Handle<StandardMaterial>> materials;
    for (int i = 0; i < kShapes; ++i) meshes.push_back(world.resource_mut<Assets<Mesh>>().add(shape(i)));
    for (int i = 0; i < kMaterials; ++i)
        materials.push_back(world.resource_mut<Assets<StandardMaterial>>().add(material(i)));
    for (int i = 0; i < kMeshes; ++i) {
        world.spawn(Mesh3d{meshes[static_cast<std::size_t>(i % kShapes)]},
                    MeshMaterial3d{materials[static_cast<std::size_t>(i % kMaterials)]},
                    GlobalTransform{glm::translate(glm::mat4(1.0f), spot(i))});
    }
    world.spawn(Camera{}, GlobalTransform{camera_world()});
    auto& context = world.resource_mut<RenderContext>();
    extract_frame(world, context);  // first frame uploads the meshes
    for (auto _ : state) {
        extract_frame(world, context);
        benchmark::DoNotOptimize(context.frame.items.data());
    }
    state.counters["items"] = static_cast<double>(context.frame.items.size());
    Window& window = world.resource_mut<Window>();
    window.handle = nullptr;  // given back: the scene closes it
    window.gl_context = nullptr;
}
BENCHMARK(extract_1000_entities)->Unit(benchmark::kMicrosecond);

}  // namespace render_bench
