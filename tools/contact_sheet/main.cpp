/*
 * Renders a fixed list of pack models into one grid image, so they can be looked at together.
 * main() checks the arguments; run() opens a hidden window and a renderer, picks the shading, and
 * draws one model at a time into a single off-screen texture whose pixels are copied into the
 * sheet. A model that fails is reported and counted while the loop goes on, and the count decides
 * the exit code once the sheet is written.
 */
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/gltf_parser.h"
#include "engine/render/gpu_resources.h"
#include "engine/render/renderer.h"
#include "engine/window/image_file.h"
#include "engine/window/window.h"
#include "model_upload.h"
#include "sheet.h"

namespace contact_sheet {
namespace {

constexpr std::uint32_t kCell = 256;
constexpr std::uint32_t kColumns = 6;

// Heroes, then mobs, then buildings; the sheet fills row by row in this order.
constexpr std::array<std::string_view, 18> kModels = {
    "body_warrior", "body_rogue", "body_priest", "skeleton",    "goblin",        "orc",
    "ghoul",        "troll",      "golem",       "banshee",     "shadowstalker", "minotaur",
    "deathknight",  "frostgiant", "lich",        "house_small", "chapel",        "tavern",
};

// A file that cannot be opened yields an empty vector rather than an error; toon_program() relies
// on that to recognise a missing shader.
std::vector<std::uint8_t> file_bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The pack's toon stage when it builds, so the sheet shows the game's look; otherwise the standard one.
engine::GpuProgramHandle toon_program(engine::Renderer& renderer, const std::filesystem::path& assets) {
    const std::vector<std::uint8_t> source = file_bytes(assets / "shaders" / "toon.frag");
    std::string error;
    const engine::GpuProgramHandle toon =
        source.empty()
            ? engine::GpuProgramHandle{}
            : engine::add_standard_program(renderer, std::string(source.begin(), source.end()), error);
    if (!toon.is_valid()) {
        // The temporary string behind c_str() lives until the whole fprintf call is done, so the
        // pointer stays valid.
        std::fprintf(stderr, "contact_sheet: standard shading, the toon stage is %s\n",
                     source.empty() ? "missing" : ("broken: " + error).c_str());
    }
    return toon;
}

engine::SceneLights studio_lights() {
    engine::SceneLights lights;
    engine::DirectionalLightView sun;
    sun.light.illuminance = 8000.0f;
    sun.light.shadows_enabled = true;
    sun.direction = glm::normalize(glm::vec3(-0.5f, -1.0f, -0.6f));
    lights.directional = sun;
    lights.ambient = engine::AmbientLight{engine::Color::srgb(0.85f, 0.85f, 0.9f), 320.0f};
    return lights;
}

// Renders one model into `target`; false with a message when the file cannot be read or drawn.
bool render_model(engine::Renderer& renderer, const std::filesystem::path& file,
                  engine::GpuProgramHandle program, engine::GpuTextureHandle target,
                  std::vector<std::uint8_t>& pixels, std::string& error) {
    engine::ParsedGltf gltf;
    if (!engine::parse_gltf(file_bytes(file), gltf, error)) return false;
    UploadedModel model;
    // The result is kept instead of returning at once, because a failed upload may leave meshes
    // and textures in `model` that free_model() below has to release.
    const bool uploaded = upload_model(renderer, gltf, program, model, error);
    if (uploaded) {
        engine::RenderFrame frame;
        // Items refer to their material by index into this list, so both must come from the same
        // model.
        frame.materials = model.materials;
        frame.items = model.items;
        frame.lights = studio_lights();
        engine::CameraView camera = framing_camera(model.bounds);
        camera.target = target;
        frame.cameras.push_back(camera);
        engine::render_frame(renderer, frame, {kCell, kCell});
        // The pixels must be read before the next model is drawn, as the models share one target.
        pixels = engine::read_pixels(renderer, target, {});
    }
    free_model(renderer, model);
    return uploaded;
}

int run(const std::filesystem::path& assets, const std::filesystem::path& output) {
    engine::Window window;
    engine::WindowDesc desc;
    desc.title = "contact sheet";
    desc.width = kCell;
    desc.height = kCell;
    desc.visible = false;
    desc.present_mode = engine::PresentMode::AutoNoVsync;
    std::string error;
    if (!engine::open_window(window, desc, error)) {
        std::fprintf(stderr, "contact_sheet: %s\n", error.c_str());
        return 1;
    }
    engine::Renderer renderer;
    if (!engine::init_renderer(renderer, error)) {
        std::fprintf(stderr, "contact_sheet: %s\n", error.c_str());
        return 1;
    }
    const engine::GpuProgramHandle program = toon_program(renderer, assets);
    const engine::GpuTextureHandle target =
        engine::upload_image(renderer.textures, engine::make_render_target(kCell));

    Sheet sheet = make_sheet(static_cast<std::uint32_t>(kModels.size()), kColumns, kCell);
    int failures = 0;
    for (std::uint32_t i = 0; i < kModels.size(); ++i) {
        const std::string name(kModels[i]);
        std::vector<std::uint8_t> pixels;
        if (render_model(renderer, assets / "models" / (name + ".glb"), program, target, pixels, error)) {
            // Cell i belongs to model i even when earlier models failed, so a failure does not
            // shift the others. The golem has index 8 and lands in row 1, column 2.
            place_cell(sheet, i, pixels);
            std::printf("cell %u (row %u, column %u): %s\n", i, i / kColumns, i % kColumns, name.c_str());
        } else {
            std::fprintf(stderr, "contact_sheet: %s: %s\n", name.c_str(), error.c_str());
            ++failures;
        }
    }

    const glm::uvec2 size = sheet.size();
    // The sheet is written even if some models failed; the exit code is still 1 then.
    if (!engine::write_image_file(output, size.x, size.y, sheet.pixels, error)) {
        std::fprintf(stderr, "contact_sheet: %s\n", error.c_str());
        return 1;
    }
    std::printf("wrote %s (%ux%u)\n", output.string().c_str(), size.x, size.y);
    return failures == 0 ? 0 : 1;
}

}  // namespace
}  // namespace contact_sheet

// Usage: contact_sheet <asset folder> <output image>
int main(int argc, char** argv) {
    // argc counts the program name too. Exit code 2 marks wrong usage, 1 a failed run.
    if (argc != 3) {
        std::fprintf(stderr, "usage: contact_sheet <asset folder> <output image>\n");
        return 2;
    }
    return contact_sheet::run(argv[1], argv[2]);
}
