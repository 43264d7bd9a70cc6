// render_demo [--screenshot FILE] [--assets DIR --model PATH]
//
// Shows a textured floor, lit and unlit cubes, a translucent pane and, when given, a glTF model from an
// asset folder, under a sun, two point lights and ambient light. With --screenshot it saves the third
// frame to FILE (the extension picks the format) and quits.
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <glm/gtc/quaternion.hpp>

#include "engine/app/app.h"
#include "engine/assets/asset_plugin.h"
#include "engine/render/render_plugin.h"
#include "engine/scene/scene_spawner.h"
#include "engine/time/time.h"
#include "engine/transform/transform.h"
#include "engine/window/window_plugin.h"

namespace render_demo {

using namespace engine;

struct Options {
    std::optional<std::filesystem::path> screenshot;
    std::filesystem::path assets = "assets";
    std::optional<std::string> model;
};

// Marks an entity for spin, which turns it about the vertical axis; a negative speed turns it the
// other way.
struct Spinning {
    float speed = 0.5f;  // radians per second
};

// Wraps the parsed options as an app resource, so that setup_scene and take_screenshot can read
// them as a system parameter.
struct DemoSettings {
    Options options;
};

// Eight by eight tiles of two greens.
Image checker_image() {
    Image image = make_filled_image(8, 8, 0, 0, 0, 255);
    for (std::uint32_t y = 0; y < 8; ++y) {
        for (std::uint32_t x = 0; x < 8; ++x) {
            const bool light = (x + y) % 2 == 0;
            std::uint8_t* p = &image.data[(y * 8 + x) * 4];
            p[0] = light ? 120 : 60;
            p[1] = light ? 170 : 110;
            p[2] = light ? 90 : 50;
        }
    }
    // The floor's texture coordinates are scaled past 1, so the sampler has to repeat; nearest
    // filtering keeps the tile edges sharp.
    image.sampler = repeat_nearest_sampler();
    return image;
}

Handle<StandardMaterial> colour(Assets<StandardMaterial>& materials, Color c, bool unlit = false) {
    StandardMaterial m;
    m.base_color = c;
    m.unlit = unlit;
    return materials.add(m);
}

// Runs once at startup. Meshes, materials and images go into their asset stores first, and the
// spawned entities hold only the handles.
void setup_scene(Commands& commands, ResMut<Assets<Mesh>> meshes, ResMut<Assets<StandardMaterial>> materials,
                 ResMut<Assets<Image>> images, ResMut<AmbientLight> ambient, ResMut<AssetServer> server,
                 Res<DemoSettings> settings) {
    Mesh floor = make_cuboid({20.0f, 0.2f, 20.0f});
    for (glm::vec2& uv : floor.uv0) uv *= 10.0f;  // the checker repeats ten times
    StandardMaterial grass;
    grass.base_color_texture = images->add(checker_image());
    grass.perceptual_roughness = 1.0f;
    commands.spawn(Mesh3d{meshes->add(floor)}, MeshMaterial3d{materials->add(grass)},
                   Transform::from_xyz(0, -0.1f, 0));

    // All three cubes share this one mesh and differ in material and transform.
    const Handle<Mesh> cube = meshes->add(make_cuboid({1.0f, 1.0f, 1.0f}));
    commands.spawn(Mesh3d{cube}, MeshMaterial3d{colour(*materials, Color::srgb(0.85f, 0.3f, 0.2f))},
                   Transform::from_xyz(-2.0f, 0.5f, 0.0f), Spinning{0.6f});
    commands.spawn(Mesh3d{cube}, MeshMaterial3d{colour(*materials, Color::srgb(0.3f, 0.5f, 0.9f))},
                   Transform::from_xyz(0.0f, 0.75f, -1.5f), Spinning{-0.4f});
    // Unlit, and spawned without Spinning, so the query in spin passes it by.
    commands.spawn(Mesh3d{cube}, MeshMaterial3d{colour(*materials, Color::srgb(1.0f, 0.85f, 0.2f), true)},
                   Transform::from_xyz(2.0f, 0.5f, 0.5f));
    StandardMaterial glass;
    glass.base_color = Color::srgb(0.6f, 0.9f, 1.0f, 0.4f);
    glass.alpha_mode = AlphaMode::Blend;
    // Without culling the pane is drawn from both sides.
    glass.cull_mode = CullMode::None;
    commands.spawn(Mesh3d{meshes->add(make_quad({2.5f, 1.5f}))}, MeshMaterial3d{materials->add(glass)},
                   Transform::from_xyz(0.5f, 0.8f, 1.8f));

    // The label picks the first scene of the file: a model "crate.glb" is loaded as
    // "crate.glb#Scene0". Without --model nothing is spawned here.
    if (settings->options.model) {
        commands.spawn(SceneRoot{server->load<Scene>(*settings->options.model + "#Scene0")},
                       Transform::from_xyz(0.0f, 0.0f, 2.5f));
    }

    Transform sun;
    // The right-hand factor applies first: a vector along -z is tilted down by 0.9 radians about
    // x, then the result is turned by -0.6 about y. Swapping the factors would give another
    // direction.
    sun.rotation = glm::angleAxis(-0.6f, glm::vec3(0, 1, 0)) * glm::angleAxis(-0.9f, glm::vec3(1, 0, 0));
    commands.spawn(DirectionalLight{Color::white(), 8000.0f}, sun);
    commands.spawn(PointLight{Color::srgb(1.0f, 0.6f, 0.3f), 300000.0f, 12.0f},
                   Transform::from_xyz(-3, 2, 2));
    commands.spawn(PointLight{Color::srgb(0.4f, 0.6f, 1.0f), 200000.0f, 10.0f},
                   Transform::from_xyz(3, 2, -2));
    *ambient = AmbientLight{Color::srgb(0.85f, 0.85f, 0.9f), 320.0f};

    Camera camera;
    camera.clear_color = Color::srgb(0.45f, 0.6f, 0.8f);
    Transform eye = Transform::from_xyz(0.0f, 4.0f, 8.0f);
    eye.look_at(glm::vec3(0.0f, 0.5f, 0.0f));
    commands.spawn(camera, eye);
}

// Scaling by the frame time keeps the speed independent of the frame rate: 0.6 radians per second
// over a 0.02 second frame turns 0.012 radians. The new turn is multiplied on the left, so it goes
// about the parent's y axis whatever the present rotation.
void spin(Res<Time> time, Query<Transform&, const Spinning&> spinning) {
    for (auto [transform, s] : spinning) {
        transform.rotation = glm::angleAxis(s.speed * time->delta, glm::vec3(0, 1, 0)) * transform.rotation;
    }
}

// The request goes out on frame 3 and the exit only on frame 4, which leaves the requested frame
// time to be drawn. The exact comparisons make each happen once.
void take_screenshot(Res<Time> time, Res<DemoSettings> settings, ResMut<ScreenshotRequests> shots,
                     MessageWriter<AppExit> exit) {
    if (!settings->options.screenshot) return;
    if (time->frame_count == 3) shots->paths.push_back(*settings->options.screenshot);
    if (time->frame_count == 4) exit.write(AppExit::success());
}

// Each option takes the argument after it, whatever that looks like, and a repeated option keeps
// its last value. No arguments at all give the defaults; nullopt means the usage text should be
// shown.
std::optional<Options> parse(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // No argument is valid without a value behind it, so a last lone one is refused before its
        // name is looked at. This also keeps the ++i below within argv.
        if (i + 1 >= argc) return std::nullopt;
        if (arg == "--screenshot") {
            options.screenshot = argv[++i];
        } else if (arg == "--assets") {
            options.assets = argv[++i];
        } else if (arg == "--model") {
            options.model = argv[++i];
        } else {
            return std::nullopt;
        }
    }
    return options;
}

}  // namespace render_demo

int main(int argc, char** argv) {
    using namespace engine;
    const std::optional<render_demo::Options> options = render_demo::parse(argc, argv);
    if (!options) {
        std::fprintf(stderr, "usage: render_demo [--screenshot FILE] [--assets DIR --model PATH]\n");
        return 2;
    }
    WindowDesc window;
    window.title = "render demo";
    window.width = 1280;
    window.height = 720;
    App app;
    app.add_plugins(time_plugin, transform_plugin, WindowPlugin{window}, AssetPlugin{options->assets},
                    render_plugin, scene_plugin);
    // Must be in place before run, since both setup_scene and take_screenshot ask for it.
    app.insert_resource(render_demo::DemoSettings{*options});
    app.add_systems(Schedule::Startup, system<render_demo::setup_scene>());
    app.add_systems(Schedule::Update, system<render_demo::spin>(), system<render_demo::take_screenshot>());
    return app.run().code;
}
