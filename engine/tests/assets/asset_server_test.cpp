/*
 * Loads real files from a temporary folder through AssetServer and checks the stores, the load
 * states and the logged errors. A load call hands out a handle at once; the results reach the
 * fixture's stores through update, which finish calls until the server is no longer busy. Tests
 * therefore call finish before they look into a store. Handles keep assets alive, so the tests on
 * release let them go out of scope before calling release_unused. The last test uses a store
 * alone, without a server.
 */
#include "engine/assets/asset_server.h"

#include <chrono>
#include <cstdint>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "assets/gltf_fixture.h"
#include "engine/assets/image_loader.h"
#include "engine/log/log.h"

namespace engine {
namespace {

// Every store the server fills, plus a captured log.
class AssetServerTest : public ::testing::Test {
  protected:
    // Writes one good and one broken model, a PNG and a shader below root_, then routes the log
    // into errors_. Tests name these files by their path relative to root_.
    void SetUp() override {
        root_ = testing::make_temp_folder("asset_server");
        testing::write_file(root_ / "models/thing.glb", testing::make_test_glb());
        // A hundred bytes of value 7 do not start with the glTF magic number, so parsing must fail
        // although the file exists.
        testing::write_file(root_ / "models/corrupt.glb", std::vector<std::uint8_t>(100, 7));
        const unsigned char pixels[16] = {10, 20, 30, 255, 40, 50, 60, 255, 70, 80, 90, 255, 1, 2, 3, 4};
        testing::write_file(root_ / "textures/wood.png", testing::encode_png(pixels, 2, 2));
        const std::string toon = "void main() { o_color = vec4(1.0); }\n";
        testing::write_file(root_ / "shaders/toon.frag", std::vector<std::uint8_t>(toon.begin(), toon.end()));

        log::LogOutput capture;
        capture.on_event = [this](const log::Event& e, log::SpanStack) {
            // Keeps errors that carry a field and stores the first field's text. std::get throws
            // if that field is not a string, so the tests rely on errors having their text first.
            if (e.level != log::Level::Error || e.fields.empty()) return;
            // Events can come from the server's worker thread while a test reads errors_, so both
            // sides take the lock.
            std::lock_guard lock(log_mutex_);
            errors_.push_back(std::get<std::string>(e.fields[0].value));
        };
        log::LogSettings settings;
        settings.console = false;
        settings.outputs = {capture};
        log::install(std::move(settings));
    }
    void TearDown() override {
        // The captured callback holds a pointer to this fixture, so it has to be replaced before
        // the fixture is destroyed.
        log::install(log::LogSettings{});
        std::filesystem::remove_all(root_);
    }

    // Bundles the fixture's own stores for an update call. The initializers go by position, so
    // their order has to follow the fields of AssetStores.
    AssetStores stores() {
        return AssetStores{images_, meshes_, materials_,   scenes_, clips_,
                           gltfs_,  nodes_,  gltf_meshes_, shaders_};
    }
    // Runs frames until the worker has nothing left.
    void finish(AssetServer& server) {
        // The i == 0 part gives at least one update even if the server is idle from the start.
        // With a sleep of 1 ms per round the loop gives up after roughly ten seconds or more, so a
        // stuck load makes a test fail rather than run forever.
        for (int i = 0; i < 10000 && (server.busy() || i == 0); ++i) {
            server.update(stores());
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // One more update, for results that came in after the loop's last one.
        server.update(stores());
    }
    // Looks for a part of the text, so tests need not repeat whole messages.
    bool logged(std::string_view part) {
        std::lock_guard lock(log_mutex_);
        for (const std::string& e : errors_) {
            if (e.find(part) != std::string::npos) return true;
        }
        return false;
    }

    std::filesystem::path root_;
    Assets<Image> images_;
    Assets<Mesh> meshes_;
    Assets<StandardMaterial> materials_;
    Assets<Scene> scenes_;
    Assets<AnimationClip> clips_;
    Assets<Gltf> gltfs_;
    Assets<GltfNode> nodes_;
    Assets<GltfMesh> gltf_meshes_;
    Assets<Shader> shaders_;
    std::mutex log_mutex_;
    std::vector<std::string> errors_;
};

TEST_F(AssetServerTest, labelled_scene_loads_in_the_background) {
    AssetServer server(root_);
    const Handle<Scene> scene = server.load<Scene>("models/thing.glb#Scene0");
    EXPECT_TRUE(scene.is_valid());
    // No update has run yet, so the scene cannot be in its store, however quick the worker was.
    EXPECT_FALSE(server.is_loaded(scene));
    finish(server);
    ASSERT_TRUE(server.is_loaded(scene));
    const Scene* s = scenes_.get(scene);
    ASSERT_NE(s, nullptr);
    // Roots are indices into the scene's own node list, where 0 is "root".
    EXPECT_EQ(s->roots, (std::vector<std::uint32_t>{0}));
    ASSERT_EQ(s->nodes.size(), 4u);
    EXPECT_EQ(s->nodes[0].name, "root");
    EXPECT_EQ(s->nodes[0].translation, glm::vec3(1, 2, 3));
    ASSERT_EQ(s->nodes[1].primitives.size(), 1u);
    // The scene's meshes and materials are in their stores, and the material carries its texture.
    const GltfPrimitive& hat = s->nodes[2].primitives.at(0);
    ASSERT_NE(meshes_.get(hat.mesh), nullptr);
    // Node 2 is "hat", whose triangle uses the "leaf" material of the fixture model, the one with
    // a texture and an alpha mask.
    const StandardMaterial* leaf = materials_.get(hat.material);
    ASSERT_NE(leaf, nullptr);
    EXPECT_EQ(leaf->alpha_mode, AlphaMode::Mask);
    EXPECT_NE(images_.get(leaf->base_color_texture), nullptr);
}

TEST_F(AssetServerTest, same_path_and_label_share_one_asset) {
    AssetServer server(root_);
    const Handle<Scene> a = server.load<Scene>("models/thing.glb#Scene0");
    const Handle<Scene> b = server.load<Scene>("models/thing.glb#Scene0");
    // Same file but another label, so it must be an asset of its own.
    const Handle<Scene> other = server.load<Scene>("models/thing.glb#Scene1");
    EXPECT_EQ(a, b);
    EXPECT_NE(a, other);
    finish(server);
    const Scene* lonely = scenes_.get(other);
    // A missing scene turns into an empty list, so the comparison fails instead of reading through
    // null. Scene 1 holds just node 3, "lonely".
    EXPECT_EQ(lonely ? lonely->roots : std::vector<std::uint32_t>{}, (std::vector<std::uint32_t>{3}));
}

TEST_F(AssetServerTest, whole_file_lists_nodes_meshes_and_clips) {
    AssetServer server(root_);
    const Handle<Gltf> file = server.load<Gltf>("models/thing.glb");
    // Asks for one clip by label next to the whole file, to check below that both ways lead to the
    // same handle.
    const Handle<AnimationClip> clip = server.load<AnimationClip>("models/thing.glb#Animation0");
    finish(server);
    const Gltf* gltf = gltfs_.get(file);
    ASSERT_NE(gltf, nullptr);
    ASSERT_EQ(gltf->nodes.size(), 4u);
    EXPECT_EQ(gltf->scenes.size(), 2u);
    EXPECT_EQ(gltf->default_scene, gltf->scenes[0]);
    EXPECT_EQ(gltf->animations.at(0), clip) << "the label and the file's list name one clip";
    const GltfNode* root = nodes_.get(gltf->nodes[0]);
    ASSERT_NE(root, nullptr);
    // Children are handles here, not indices as in Scene, and must equal the entries of the file's
    // own node list.
    EXPECT_EQ(root->children, (std::vector<Handle<GltfNode>>{gltf->nodes[1], gltf->nodes[2]}));
    EXPECT_EQ(gltf->named_nodes.at("hat"), gltf->nodes[2]);
    const GltfNode* body = nodes_.get(gltf->nodes[1]);
    ASSERT_NE(body, nullptr);
    const GltfMesh* mesh = gltf_meshes_.get(body->mesh);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->primitives.at(0).material, gltf->materials[0]);
    const AnimationClip* bob = clips_.get(clip);
    // The last key of "bob" is at 2 s, which sets the duration.
    EXPECT_EQ(bob ? bob->duration : 0.0f, 2.0f);
}

// Covers four causes: no such file, unreadable content, a label the file does not have, and a
// label that names another type than the one asked for.
TEST_F(AssetServerTest, failures_are_logged_and_leave_the_handle_unloaded) {
    AssetServer server(root_);
    const Handle<Scene> missing = server.load<Scene>("models/nothing.glb#Scene0");
    const Handle<Scene> corrupt = server.load<Scene>("models/corrupt.glb#Scene0");
    const Handle<Scene> no_such_scene = server.load<Scene>("models/thing.glb#Scene7");
    const Handle<Mesh> wrong_type = server.load<Mesh>("models/thing.glb#Scene0");
    finish(server);
    // Collects bare ids, since the handles have different types and could not share one list.
    for (const AssetId id : {missing.id(), corrupt.id(), no_such_scene.id(), wrong_type.id()}) {
        EXPECT_EQ(server.load_state(id), LoadState::Failed);
    }
    EXPECT_FALSE(scenes_.contains(missing));
    EXPECT_FALSE(scenes_.contains(corrupt));
    EXPECT_TRUE(logged("models/nothing.glb"));
    EXPECT_TRUE(logged("models/corrupt.glb"));
    EXPECT_TRUE(logged("models/thing.glb#Scene7"));
}

TEST_F(AssetServerTest, png_loads_as_srgb_with_an_optional_sampler_override) {
    AssetServer server(root_);
    const Handle<Image> plain = server.load<Image>("textures/wood.png");
    finish(server);
    const Image* image = images_.get(plain);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->width, 2u);
    EXPECT_EQ(image->format, ImageFormat::Rgba8Srgb);
    // Four bytes per pixel, so index 4 is the red value of the second pixel, written as 40 in
    // SetUp.
    EXPECT_EQ(image->data[4], 40);
    // A PNG says nothing about sampling, so without an override the field stays empty.
    EXPECT_FALSE(image->sampler.has_value());

    AssetServer other(root_);
    const Handle<Image> repeat =
        other.load<Image>("textures/wood.png", LoadSettings{repeat_nearest_sampler()});
    finish(other);
    const Image* repeated = images_.get(repeat);
    // A null image gives nullopt, which differs from the expected sampler and fails the check.
    EXPECT_EQ(repeated ? repeated->sampler : std::nullopt, repeat_nearest_sampler());
}

TEST_F(AssetServerTest, shader_files_load_as_text) {
    AssetServer server(root_);
    const Handle<Shader> toon = server.load<Shader>("shaders/toon.frag");
    finish(server);
    const Shader* shader = shaders_.get(toon);
    EXPECT_EQ(shader ? shader->source : "", "void main() { o_color = vec4(1.0); }\n");
}

TEST_F(AssetServerTest, dropped_handles_release_the_asset_and_a_new_load_gets_a_new_id) {
    AssetServer server(root_);
    AssetId first;
    {
        const Handle<Image> h = server.load<Image>("textures/wood.png");
        // Keeps the id without holding the asset: an AssetId does not count as a user, a Handle
        // does.
        first = h.id();
        finish(server);
        EXPECT_TRUE(images_.contains(first));
        images_.release_unused();
        EXPECT_TRUE(images_.contains(first)) << "still held";
    }
    // The handle went out of scope above, so this call may now drop the image that the same call
    // kept before.
    images_.release_unused();
    EXPECT_FALSE(images_.contains(first));
    const Handle<Image> again = server.load<Image>("textures/wood.png");
    // A new id means that an old one kept somewhere can never name the reloaded image by mistake.
    EXPECT_NE(again.id(), first);
    finish(server);
    EXPECT_TRUE(server.is_loaded(again));
}

TEST_F(AssetServerTest, paths_outside_the_asset_folder_fail_at_once) {
    // A real file beside the asset folder, so a path that escaped would load.
    const std::filesystem::path outside = root_.parent_path() / (root_.filename().string() + "_outside.frag");
    testing::write_file(outside, std::vector<std::uint8_t>{'x'});
    // The list goes up directly, goes up by way of a subfolder, uses an absolute path and has a
    // zero byte inside. The explicit length 18 keeps the text after that zero byte; without it the
    // string would end at "shaders/toon".
    const std::string escaping[] = {
        "../" + outside.filename().string(),
        "shaders/../../" + outside.filename().string(),
        outside.string(),
        std::string("shaders/toon\0.frag", 18),
        "",
    };
    AssetServer server(root_);
    std::vector<Handle<Shader>> refused;
    for (const std::string& path : escaping) {
        refused.push_back(server.load<Shader>(path));
        // Checked before any update, so the refusal has to come from load itself.
        EXPECT_EQ(server.load_state(refused.back().id()), LoadState::Failed) << path;
    }
    // This path has dots too but ends up inside the folder. It must load, and must count as the
    // same asset as its short form further down.
    const Handle<Shader> inside = server.load<Shader>("shaders/../shaders/./toon.frag");
    finish(server);
    EXPECT_EQ(shaders_.size(), 1u) << "only the path that stays inside loads";
    EXPECT_TRUE(server.is_loaded(inside));
    EXPECT_EQ(inside, server.load<Shader>("shaders/toon.frag")) << "one file, one asset";
    EXPECT_TRUE(logged("the path leaves the asset folder"));
    std::filesystem::remove(outside);
}

TEST_F(AssetServerTest, only_regular_files_are_read) {
    // Opening a FIFO for reading normally blocks until a writer appears, and nobody writes to this
    // one.
    ASSERT_EQ(::mkfifo((root_ / "shaders/pipe.frag").c_str(), 0600), 0);
    std::filesystem::create_directories(root_ / "models/folder.glb");
    // The link sits inside the folder but leads to a device that never reaches an end, so reading
    // until end of file would not stop.
    std::filesystem::create_symlink("/dev/zero", root_ / "shaders/zero.frag");
    const char* const paths[] = {"shaders/pipe.frag", "models/folder.glb", "shaders/zero.frag"};

    std::vector<AssetId> ids;
    {
        AssetServer server(root_);
        ids.push_back(server.load<Shader>(paths[0]).id());
        const Handle<Gltf> folder = server.load<Gltf>(paths[1]);
        const Handle<Shader> zero = server.load<Shader>(paths[2]);
        const Handle<Shader> pipe = server.load<Shader>(paths[0]);
        // Has its own loop instead of finish, so that a blocked worker is noticed after five
        // seconds and can be released before the server is destroyed.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (server.busy() && std::chrono::steady_clock::now() < deadline) {
            server.update(stores());
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        if (server.busy()) {
            // A reader blocked on the FIFO: a writer lets it go, so the test fails instead of hanging.
            const int writer = ::open((root_ / "shaders/pipe.frag").c_str(), O_WRONLY | O_NONBLOCK);
            if (writer >= 0) ::close(writer);
            FAIL() << "a load still hangs";
        }
        server.update(stores());
        for (const AssetId id : {pipe.id(), folder.id(), zero.id()}) {
            EXPECT_EQ(server.load_state(id), LoadState::Failed) << id.value;
        }
    }  // and the server shuts down
    for (const char* path : paths)
        EXPECT_TRUE(logged(std::string(path) + "\" is not a regular file")) << path;
}

TEST_F(AssetServerTest, a_file_that_broke_the_parser_fails_alone_and_the_worker_goes_on) {
    tinygltf::Model model = testing::make_test_model();
    // Accessor 0 holds the cube's positions, 12 bytes each. 12 * 2^62 equals 3 * 2^64, which wraps
    // to 0 in 64 bits, so a size check on the plain product would see nothing odd.
    model.accessors[0].count = std::size_t{1} << 62;
    testing::write_file(root_ / "models/broken.glb", testing::write_model(model, true));
    AssetServer server(root_);
    const Handle<Scene> broken = server.load<Scene>("models/broken.glb#Scene0");
    finish(server);
    EXPECT_EQ(server.load_state(broken.id()), LoadState::Failed);
    EXPECT_TRUE(logged("models/broken.glb"));
    // Same server as before: the worker has to have outlived the broken file to load this one.
    const Handle<Scene> fine = server.load<Scene>("models/thing.glb#Scene0");
    finish(server);
    EXPECT_TRUE(server.is_loaded(fine));
}

TEST_F(AssetServerTest, oversized_images_fail_with_their_size_in_the_log) {
    // One pixel over the limit in width and a single row high, so the file stays small. RGBA needs
    // four bytes per pixel.
    const std::vector<unsigned char> row(static_cast<std::size_t>(kMaxImageSide + 1) * 4, 255);
    testing::write_file(root_ / "textures/wide.png",
                        testing::encode_png(row.data(), static_cast<int>(kMaxImageSide + 1), 1));
    AssetServer server(root_);
    const Handle<Image> wide = server.load<Image>("textures/wide.png");
    finish(server);
    EXPECT_EQ(server.load_state(wide.id()), LoadState::Failed);
    EXPECT_TRUE(logged(fmt::format("\"textures/wide.png\": the image is {} x 1 pixels", kMaxImageSide + 1)));
}

TEST_F(AssetServerTest, one_image_file_with_two_samplers_gives_two_assets) {
    AssetServer server(root_);
    const Handle<Image> plain = server.load<Image>("textures/wood.png");
    const Handle<Image> tiled =
        server.load<Image>("textures/wood.png", LoadSettings{repeat_nearest_sampler()});
    EXPECT_NE(plain, tiled);
    // Equal settings give the same handle again, so the sampler's value decides, not the number of
    // calls.
    EXPECT_EQ(tiled, server.load<Image>("textures/wood.png", LoadSettings{repeat_nearest_sampler()}));
    // Settings mean nothing to other files: they share one load.
    EXPECT_EQ(server.load<Scene>("models/thing.glb#Scene0", LoadSettings{repeat_nearest_sampler()}),
              server.load<Scene>("models/thing.glb#Scene0"));
    finish(server);
    const Image* p = images_.get(plain);
    const Image* t = images_.get(tiled);
    ASSERT_NE(p, nullptr);
    ASSERT_NE(t, nullptr);
    EXPECT_FALSE(p->sampler.has_value());
    EXPECT_EQ(t->sampler, repeat_nearest_sampler());
    // The override changes how the image is sampled, not its pixels.
    EXPECT_EQ(p->data, t->data);
}

// Once nothing holds an asset and its store has dropped it, the server must report NotLoaded for
// it. This goes for loaded files, for parts that came along with a file, and for failed loads.
TEST_F(AssetServerTest, released_and_failed_assets_are_forgotten) {
    AssetServer server(root_);
    AssetId image;
    AssetId scene;
    AssetId sub_mesh;
    AssetId missing;
    {
        const Handle<Image> wood = server.load<Image>("textures/wood.png");
        const Handle<Scene> thing = server.load<Scene>("models/thing.glb#Scene0");
        const Handle<Shader> none = server.load<Shader>("shaders/none.frag");
        finish(server);
        const Scene* loaded = scenes_.get(thing);
        ASSERT_NE(loaded, nullptr);
        image = wood.id();
        scene = thing.id();
        // The body's cube mesh, which was never asked for by name. It came in with the scene, yet
        // the server tracks its state as well.
        sub_mesh = loaded->nodes.at(1).primitives.at(0).mesh.id();
        missing = none.id();
        EXPECT_EQ(server.load_state(sub_mesh), LoadState::Loaded);
        EXPECT_EQ(server.load_state(missing), LoadState::Failed);
    }
    // Holders first, as the asset plug-in releases them; nodes hold their children, so a few rounds.
    for (int round = 0; round < 4; ++round) {
        gltfs_.release_unused();
        nodes_.release_unused();
        scenes_.release_unused();
        gltf_meshes_.release_unused();
        materials_.release_unused();
        meshes_.release_unused();
        images_.release_unused();
    }
    // The sizes are unsigned, so the sum is 0 only if all three stores are empty.
    ASSERT_EQ(nodes_.size() + meshes_.size() + images_.size(), 0u);
    // The stores were emptied without the server taking part; this update lets it catch up before
    // the states are read.
    server.update(stores());
    for (const AssetId id : {image, scene, sub_mesh, missing}) {
        EXPECT_EQ(server.load_state(id), LoadState::NotLoaded) << id.value;
    }
}

TEST(Assets, code_made_assets_are_counted_like_loaded_ones) {
    Assets<StandardMaterial> store;
    Handle<StandardMaterial> a = store.add(StandardMaterial{});
    const Handle<StandardMaterial> copy = a;
    const AssetId id = a.id();
    // Gives up one of two handles, so the asset still has a holder.
    a = {};
    EXPECT_TRUE(store.release_unused().empty()) << "the copy keeps it";
    EXPECT_NE(store.get(copy), nullptr);
    const std::uint64_t before = store.version(id);
    // Asking for write access is what raises the version. Reading through get did not need to, so
    // users can compare versions to notice a change.
    if (StandardMaterial* m = store.get_mut(copy)) m->unlit = true;
    EXPECT_GT(store.version(id), before);
    const Handle<StandardMaterial> b = store.add(StandardMaterial{});
    EXPECT_GT(b.id(), id) << "ids only grow";
}

}  // namespace
}  // namespace engine
