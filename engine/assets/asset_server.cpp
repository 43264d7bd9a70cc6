#include "engine/assets/asset_server.h"

#include <condition_variable>
#include <deque>
#include <fstream>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <variant>
#include <vector>

#include <fmt/format.h>

#include "engine/app/signal_stack.h"
#include "engine/assets/gltf_parser.h"
#include "engine/assets/image_loader.h"
#include "engine/log/log.h"

namespace engine {

namespace {

constexpr std::string_view kLogTarget = "engine::assets";

struct LabelEntry {
    std::weak_ptr<const detail::HandleCore> handle;
    std::string file;
};

struct FinishedLoad {
    std::string file;
    std::variant<std::string, Image, ParsedGltf, Shader> result;  // a string is the error
};

std::string extension_of(std::string_view file) {
    std::string ext = std::filesystem::path(file).extension().string();
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext;
}

bool is_image_file(std::string_view file) {
    const std::string ext = extension_of(file);
    return ext == ".png" || ext == ".jpg" || ext == ".jpeg";
}

bool is_shader_file(std::string_view file) {
    const std::string ext = extension_of(file);
    return ext == ".glsl" || ext == ".vert" || ext == ".frag";
}

bool is_gltf_file(std::string_view file) {
    const std::string ext = extension_of(file);
    return ext == ".glb" || ext == ".gltf";
}

// The key of a sub-asset in the label table: "file#label", or the file alone for the whole file.
std::string label_key(const std::string& file, const std::string& label) {
    return label.empty() ? file : file + "#" + label;
}

bool has_number_label(std::string_view label, std::string_view prefix) {
    if (!label.starts_with(prefix) || label.size() == prefix.size()) return false;
    return label.substr(prefix.size()).find_first_not_of("0123456789") == std::string_view::npos;
}

// The kind a label names in a file, or nothing when no loader offers it.
std::optional<AssetKind> label_kind(std::string_view file, std::string_view label) {
    if (label.empty()) {
        if (is_image_file(file)) return AssetKind::Image;
        if (is_gltf_file(file)) return AssetKind::Gltf;
        if (is_shader_file(file)) return AssetKind::Shader;
        return std::nullopt;
    }
    if (!is_gltf_file(file)) return std::nullopt;
    if (has_number_label(label, "Scene")) return AssetKind::Scene;
    if (has_number_label(label, "Animation")) return AssetKind::AnimationClip;
    if (has_number_label(label, "Node")) return AssetKind::GltfNode;
    if (has_number_label(label, "Material")) return AssetKind::StandardMaterial;
    if (has_number_label(label, "Texture")) return AssetKind::Image;
    if (has_number_label(label, "Mesh")) return AssetKind::GltfMesh;
    const std::size_t slash = label.find("/Primitive");
    if (slash != std::string_view::npos && has_number_label(label.substr(0, slash), "Mesh") &&
        has_number_label(label.substr(slash + 1), "Primitive")) {
        return AssetKind::Mesh;
    }
    return std::nullopt;
}

bool read_file(const std::filesystem::path& path, std::vector<std::uint8_t>& bytes, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = fmt::format("cannot open \"{}\"", path.string());
        return false;
    }
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    bytes.resize(size > 0 ? static_cast<std::size_t>(size) : 0);
    if (size < 0 || !in.read(reinterpret_cast<char*>(bytes.data()), size)) {
        error = fmt::format("cannot read \"{}\"", path.string());
        return false;
    }
    return true;
}

FinishedLoad load_file(const std::filesystem::path& root, const std::string& file,
                       const LoadSettings& settings) {
    FinishedLoad done{file, std::string{}};
    std::vector<std::uint8_t> bytes;
    std::string error;
    if (!read_file(root / file, bytes, error)) {
        done.result = error;
    } else if (is_image_file(file)) {
        Image image;
        if (decode_image(bytes, image, error)) {
            if (settings.sampler) image.sampler = settings.sampler;
            done.result = std::move(image);
        } else {
            done.result = error;
        }
    } else if (is_gltf_file(file)) {
        ParsedGltf gltf;
        if (parse_gltf(bytes, gltf, error)) {
            done.result = std::move(gltf);
        } else {
            done.result = error;
        }
    } else if (is_shader_file(file)) {
        done.result = Shader{std::string(bytes.begin(), bytes.end())};
    } else {
        done.result = std::string("no loader for this kind of file");
    }
    return done;
}

}  // namespace

struct AssetServer::State {
    std::filesystem::path root;
    mutable std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::pair<std::string, LoadSettings>> jobs;
    std::vector<FinishedLoad> finished;
    std::unordered_map<std::string, LabelEntry> labels;  // "file#label" -> the live handle
    std::unordered_map<AssetId, LoadState> states;
    std::unordered_map<std::string, bool> in_flight;  // files queued or being read
    bool stopping = false;
    std::thread worker;

    void run() {
        std::unique_lock lock(mutex);
        while (true) {
            wake.wait(lock, [&] { return stopping || !jobs.empty(); });
            if (stopping) return;
            auto [file, settings] = std::move(jobs.front());
            jobs.pop_front();
            lock.unlock();
            FinishedLoad done = load_file(root, file, settings);
            lock.lock();
            finished.push_back(std::move(done));
        }
    }

    // The live handle of `file#label`, or a new one registered as loaded.
    template <class T>
    Handle<T> handle_for(const std::string& file, const std::string& label) {
        LabelEntry& entry = labels[label_key(file, label)];
        std::shared_ptr<const detail::HandleCore> core = entry.handle.lock();
        if (!core) {
            core = std::make_shared<const detail::HandleCore>(detail::HandleCore{AssetId::next()});
            entry = LabelEntry{core, file};
        }
        states[core->id] = LoadState::Loaded;
        return Handle<T>(core);
    }

    void fail_file(const std::string& file, const std::string& why) {
        log::error(kLogTarget, "failed to load \"{}\": {}", file, why);
        for (auto& [key, entry] : labels) {
            if (entry.file != file) continue;
            if (const auto core = entry.handle.lock()) states[core->id] = LoadState::Failed;
        }
    }

    void finish_image(const std::string& file, Image image, AssetStores& stores) {
        stores.images.insert(handle_for<Image>(file, ""), std::move(image));
    }

    void finish_gltf(const std::string& file, ParsedGltf parsed, AssetStores& stores);

    // Labels still loading after their file finished do not exist in it.
    void fail_missing_labels(const std::string& file) {
        for (auto& [key, entry] : labels) {
            if (entry.file != file) continue;
            const auto core = entry.handle.lock();
            if (!core || states[core->id] != LoadState::Loading) continue;
            states[core->id] = LoadState::Failed;
            log::error(kLogTarget, "failed to load \"{}\": the file has no such sub-asset", key);
        }
    }

    void forget_dropped() {
        std::erase_if(labels, [](const auto& kv) { return kv.second.handle.expired(); });
    }
};

void AssetServer::State::finish_gltf(const std::string& file, ParsedGltf parsed, AssetStores& stores) {
    const auto label = [](std::string_view prefix, std::size_t i) { return fmt::format("{}{}", prefix, i); };
    Gltf gltf;

    std::vector<Handle<Image>> textures;
    for (std::size_t i = 0; i < parsed.textures.size(); ++i) {
        textures.push_back(handle_for<Image>(file, label("Texture", i)));
        stores.images.insert(textures.back(), std::move(parsed.textures[i]));
    }
    for (std::size_t i = 0; i < parsed.materials.size(); ++i) {
        StandardMaterial material = parsed.materials[i].material;
        if (const auto t = parsed.materials[i].base_color_texture) material.base_color_texture = textures[*t];
        gltf.materials.push_back(handle_for<StandardMaterial>(file, label("Material", i)));
        stores.materials.insert(gltf.materials.back(), std::move(material));
    }
    std::vector<GltfMesh> meshes;
    for (std::size_t m = 0; m < parsed.meshes.size(); ++m) {
        GltfMesh mesh{parsed.meshes[m].name, {}};
        for (std::size_t p = 0; p < parsed.meshes[m].primitives.size(); ++p) {
            ParsedPrimitive& primitive = parsed.meshes[m].primitives[p];
            GltfPrimitive out{handle_for<Mesh>(file, fmt::format("Mesh{}/Primitive{}", m, p)), {}};
            stores.meshes.insert(out.mesh, std::move(primitive.mesh));
            if (primitive.material) out.material = gltf.materials[*primitive.material];
            mesh.primitives.push_back(std::move(out));
        }
        gltf.meshes.push_back(handle_for<GltfMesh>(file, label("Mesh", m)));
        stores.gltf_meshes.insert(gltf.meshes.back(), mesh);
        meshes.push_back(std::move(mesh));
    }

    for (std::size_t i = 0; i < parsed.nodes.size(); ++i)
        gltf.nodes.push_back(handle_for<GltfNode>(file, label("Node", i)));
    std::vector<SceneNode> scene_nodes;
    for (std::size_t i = 0; i < parsed.nodes.size(); ++i) {
        const ParsedNode& p = parsed.nodes[i];
        GltfNode node{p.name, static_cast<std::uint32_t>(i), p.translation, p.rotation, p.scale, {}, {},
                      p.skin};
        for (const std::uint32_t c : p.children) node.children.push_back(gltf.nodes[c]);
        if (p.mesh) node.mesh = gltf.meshes[*p.mesh];
        if (!p.name.empty()) gltf.named_nodes.emplace(p.name, gltf.nodes[i]);
        stores.gltf_nodes.insert(gltf.nodes[i], std::move(node));

        SceneNode s{p.name, p.translation, p.rotation, p.scale, p.children, {}, p.skin};
        if (p.mesh) s.primitives = meshes[*p.mesh].primitives;
        scene_nodes.push_back(std::move(s));
    }
    for (std::size_t i = 0; i < parsed.scenes.size(); ++i) {
        gltf.scenes.push_back(handle_for<Scene>(file, label("Scene", i)));
        stores.scenes.insert(gltf.scenes.back(), Scene{scene_nodes, parsed.scenes[i], parsed.skins});
    }
    if (parsed.default_scene) gltf.default_scene = gltf.scenes[*parsed.default_scene];
    for (std::size_t i = 0; i < parsed.animations.size(); ++i) {
        gltf.animations.push_back(handle_for<AnimationClip>(file, label("Animation", i)));
        stores.clips.insert(gltf.animations.back(), std::move(parsed.animations[i]));
    }
    gltf.skins = std::move(parsed.skins);
    stores.gltfs.insert(handle_for<Gltf>(file, ""), std::move(gltf));
}

AssetServer::AssetServer(std::filesystem::path root) : state_(std::make_unique<State>()) {
    state_->root = std::move(root);
    state_->worker = std::thread([s = state_.get()] {
        const SignalStack signal_stack;
        s->run();
    });
}

AssetServer::~AssetServer() {
    if (!state_) return;
    {
        std::lock_guard lock(state_->mutex);
        state_->stopping = true;
    }
    state_->wake.notify_all();
    state_->worker.join();
}

AssetServer::AssetServer(AssetServer&&) noexcept = default;
AssetServer& AssetServer::operator=(AssetServer&& other) noexcept {
    AssetServer dropped(std::move(*this));
    state_ = std::move(other.state_);
    return *this;
}

std::shared_ptr<const detail::HandleCore> AssetServer::request(std::string_view path, AssetKind kind,
                                                               LoadSettings settings) {
    const std::size_t hash = path.find('#');
    const std::string file(path.substr(0, hash));
    const std::string label(hash == std::string_view::npos ? std::string_view{} : path.substr(hash + 1));
    const std::string key = label_key(file, label);

    std::lock_guard lock(state_->mutex);
    LabelEntry& entry = state_->labels[key];
    if (auto core = entry.handle.lock()) return core;

    auto core = std::make_shared<const detail::HandleCore>(detail::HandleCore{AssetId::next()});
    const std::optional<AssetKind> offered = label_kind(file, label);
    if (offered != kind) {
        state_->labels.erase(key);
        state_->states[core->id] = LoadState::Failed;
        log::error(kLogTarget, "failed to load \"{}\": {}", key,
                   offered ? "the asset is of another type than asked for" : "no loader offers this asset");
        return core;
    }
    entry = LabelEntry{core, file};
    state_->states[core->id] = LoadState::Loading;
    if (!state_->in_flight[file]) {
        state_->in_flight[file] = true;
        state_->jobs.emplace_back(file, std::move(settings));
        state_->wake.notify_one();
    }
    return core;
}

LoadState AssetServer::load_state(AssetId id) const {
    std::lock_guard lock(state_->mutex);
    const auto it = state_->states.find(id);
    return it == state_->states.end() ? LoadState::NotLoaded : it->second;
}

std::size_t AssetServer::update(AssetStores stores) {
    std::lock_guard lock(state_->mutex);
    std::vector<FinishedLoad> finished = std::move(state_->finished);
    state_->finished.clear();
    for (FinishedLoad& done : finished) {
        state_->in_flight.erase(done.file);
        if (auto* error = std::get_if<std::string>(&done.result)) {
            state_->fail_file(done.file, *error);
            continue;
        }
        if (auto* image = std::get_if<Image>(&done.result)) {
            state_->finish_image(done.file, std::move(*image), stores);
        } else if (auto* shader = std::get_if<Shader>(&done.result)) {
            stores.shaders.insert(state_->handle_for<Shader>(done.file, ""), std::move(*shader));
        } else {
            state_->finish_gltf(done.file, std::move(std::get<ParsedGltf>(done.result)), stores);
        }
        state_->fail_missing_labels(done.file);
    }
    state_->forget_dropped();
    return finished.size();
}

bool AssetServer::busy() const {
    std::lock_guard lock(state_->mutex);
    return !state_->in_flight.empty() || !state_->finished.empty();
}

const std::filesystem::path& AssetServer::root() const {
    return state_->root;
}

}  // namespace engine
