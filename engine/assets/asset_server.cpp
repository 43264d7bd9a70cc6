/*
 * Hands out asset handles at once and fills them later from files read on a worker thread. A
 * request becomes a queued job; the worker takes jobs in arrival order, reads and decodes them
 * with the lock released, and appends the outcome to a list that update() drains into the caller's
 * stores. One mutex guards the shared tables from labels to handles and from ids to load states.
 * Labels with the same source key share one read. The tables hold weak references, so they keep no
 * asset alive, and a started load stays Loading until update() runs.
 */
#include "engine/assets/asset_server.h"

#include <cerrno>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <variant>
#include <vector>

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/app/signal_stack.h"
#include "engine/assets/gltf_parser.h"
#include "engine/assets/image_loader.h"
#include "engine/log/log.h"

namespace engine {

namespace {

constexpr std::string_view kLogTarget = "engine::assets";

// Found by label_key. The source is stored again so that one finished load can find its labels by
// scanning the table.
struct LabelEntry {
    std::weak_ptr<const detail::HandleCore> handle;
    std::string source;  // the load it comes from (source_key)
    std::string name;    // "file#label" for the log
};

struct TrackedState {
    LoadState state = LoadState::NotLoaded;
    std::weak_ptr<const detail::HandleCore> handle;  // expired: forgotten at the next update
};

// Owns copies of its strings and settings, because the worker uses it while the mutex is released.
struct LoadJob {
    std::string source;
    std::string file;
    LoadSettings settings;
};

struct FinishedLoad {
    std::string source;
    std::string file;
    // The string comes first and doubles as the failure case, so update() must test for it before
    // it looks for an asset.
    std::variant<std::string, Image, ParsedGltf, Shader> result;  // a string is the error
};

// Lower-cases the extension, so "Tree.GLB" gives ".glb". The cast to unsigned char is needed
// because tolower is undefined for negative char values.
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

// The key of one load of a file: the same file with other settings is another load. Only image files
// use settings, so other files ignore them and share one load.
std::string source_key(const std::string& file, const LoadSettings& settings) {
    // "a.png" without a sampler has the key "a.png"; with one, the six sampler modes follow the
    // name, so the two become separate loads and separate assets.
    if (!settings.sampler || !is_image_file(file)) return file;
    const SamplerDesc& s = *settings.sampler;
    const auto code = [](auto mode) { return static_cast<int>(mode); };
    // A file name never holds a NUL, so no plain file's key can equal this one.
    return file + '\0' +
           fmt::format("sampler {} {} {} {} {} {}", code(s.address_u), code(s.address_v), code(s.address_w),
                       code(s.mag_filter), code(s.min_filter), code(s.mipmap_filter));
}

// The key of a sub-asset in the label table: "source#label", or the source alone for the whole file.
std::string label_key(const std::string& source, const std::string& label) {
    // request() cuts the path at its first '#', so the file part holds none and two different
    // pairs cannot give the same key.
    return label.empty() ? source : source + "#" + label;
}

std::string display_name(const std::string& file, const std::string& label) {
    return label.empty() ? file : file + "#" + label;
}

// The path below the asset folder that `asked` names, or nothing when it is absolute, climbs out with
// "..", or holds a NUL: paths may be built from text the server sent.
std::optional<std::string> confined_path(std::string_view asked) {
    // The NUL test also upholds the promise source_key relies on, and open() would otherwise stop
    // reading the name at the NUL.
    if (asked.empty() || asked.find('\0') != std::string_view::npos) return std::nullopt;
    const std::filesystem::path path(asked);
    if (path.has_root_path()) return std::nullopt;
    // Normalising comes before the ".." test: "a/../b.png" becomes "b.png" and passes, while
    // "a/../../b.png" becomes "../b.png" and is refused. It also lets "./a//b.png" and "a/b.png"
    // share one key.
    const std::filesystem::path normal = path.lexically_normal();
    if (normal.empty() || normal == "." || *normal.begin() == "..") return std::nullopt;
    return normal.generic_string();
}

// True for the prefix followed by digits alone: "Scene12" passes, "Scene" and "Scene1a" do not.
// Whether the file really has that number is found out after loading, in fail_missing_labels.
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
    // "Mesh2/Primitive0" has its slash at 5, which splits it into "Mesh2" and "Primitive0". The
    // plain Mesh test above has already turned it down, since a slash is not a digit.
    const std::size_t slash = label.find("/Primitive");
    if (slash != std::string_view::npos && has_number_label(label.substr(0, slash), "Mesh") &&
        has_number_label(label.substr(slash + 1), "Primitive")) {
        return AssetKind::Mesh;
    }
    return std::nullopt;
}

// Closes the descriptor on each way out of read_file. Copying is deleted because two owners would
// close the same number twice.
struct FileDescriptor {
    explicit FileDescriptor(int descriptor) : fd(descriptor) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (fd >= 0) ::close(fd);
    }
    int fd;
};

// Reads a regular file whole. The open does not block, so a FIFO or a device in the asset folder is
// refused instead of holding the worker forever.
bool read_file(const std::filesystem::path& path, std::vector<std::uint8_t>& bytes, std::string& error) {
    const FileDescriptor file{::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY)};
    if (file.fd < 0) {
        error = fmt::format("cannot open \"{}\"", path.string());
        return false;
    }
    struct stat info {};
    // Asks the open descriptor rather than the path, so the file that was checked is the file that
    // gets read.
    if (::fstat(file.fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        error = fmt::format("\"{}\" is not a regular file", path.string());
        return false;
    }
    // The size at this moment is the upper limit: bytes appended to the file later are not read.
    bytes.resize(static_cast<std::size_t>(info.st_size));
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t got = ::read(file.fd, bytes.data() + done, bytes.size() - done);
        // A signal interrupted the read before any data arrived; trying again loses nothing.
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            error = fmt::format("cannot read \"{}\"", path.string());
            return false;
        }
        if (got == 0) break;  // the file shrank meanwhile
        done += static_cast<std::size_t>(got);
    }
    bytes.resize(done);
    return true;
}

// Runs on the worker without the mutex, so it must touch nothing but its arguments. The extension
// picks the decoder, and any failure ends up as text in the result.
FinishedLoad load_file(const std::filesystem::path& root, const LoadJob& job) {
    const std::string& file = job.file;
    const LoadSettings& settings = job.settings;
    FinishedLoad done{job.source, file, std::string{}};
    std::vector<std::uint8_t> bytes;
    std::string error;
    if (!read_file(root / file, bytes, error)) {
        done.result = error;
    } else if (is_image_file(file)) {
        Image image;
        if (decode_image(bytes, image, error)) {
            // The requested sampler replaces whatever the decoder left in the image.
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

// One broken file must not end the program: whatever a loader throws fails that load alone.
FinishedLoad load_guarded(const std::filesystem::path& root, const LoadJob& job) {
    try {
        return load_file(root, job);
    } catch (const std::exception& e) {
        // The source still travels back with the error. Without it update() could not clear the
        // in-flight mark, and later requests for this source would wait for a job that no longer
        // exists.
        return FinishedLoad{job.source, job.file, fmt::format("the loader failed: {}", e.what())};
    } catch (...) {
        return FinishedLoad{job.source, job.file, std::string("the loader failed")};
    }
}

}  // namespace

// Lives on the heap so that the worker's pointer to it stays valid when the AssetServer is moved.
// The mutex guards the tables, the queues and the stop flag; root is set before the worker starts
// and read without the lock.
struct AssetServer::State {
    std::filesystem::path root;
    mutable std::mutex mutex;
    std::condition_variable wake;
    std::deque<LoadJob> jobs;
    std::vector<FinishedLoad> finished;
    std::unordered_map<std::string, LabelEntry> labels;  // label_key -> the live handle
    std::unordered_map<AssetId, TrackedState> states;
    // An entry stays until update() has taken the result, so a request arriving between the end of
    // the read and the update joins that load instead of queueing another.
    std::unordered_map<std::string, bool> in_flight;  // sources queued or being read
    bool stopping = false;
    std::thread worker;

    // Holds the mutex except while loading. Stopping takes precedence over waiting jobs, which are
    // then dropped unread.
    void run() {
        std::unique_lock lock(mutex);
        while (true) {
            // The condition is tested before sleeping and after each wake-up, so a job queued
            // before the worker got here is not missed.
            wake.wait(lock, [&] { return stopping || !jobs.empty(); });
            if (stopping) return;
            LoadJob job = std::move(jobs.front());
            jobs.pop_front();
            // Reading and decoding can take long; with the lock kept, request(), load_state() and
            // update() would stall for that time.
            lock.unlock();
            FinishedLoad done = load_guarded(root, job);
            lock.lock();
            finished.push_back(std::move(done));
        }
    }

    // Replaces any earlier state of the id. The caller must hold the mutex.
    void track(const std::shared_ptr<const detail::HandleCore>& core, LoadState state) {
        states[core->id] = TrackedState{state, core};
    }

    // A handle whose load failed before it started.
    std::shared_ptr<const detail::HandleCore> refuse(const std::string& name, std::string_view why) {
        // Enters the state table but not the label table, so asking for the same bad path again
        // makes a new failed handle and logs again.
        auto core = std::make_shared<const detail::HandleCore>(detail::HandleCore{AssetId::next()});
        track(core, LoadState::Failed);
        log::error(kLogTarget, "failed to load \"{}\": {}", name, why);
        return core;
    }

    // The live handle of `source#label`, or a new one registered as loaded.
    template <class T>
    Handle<T> handle_for(const FinishedLoad& load, const std::string& label) {
        // A handle given out by request() is found here and keeps its id, so the asset lands where
        // its holders look. A label nobody asked for starts as an empty entry, fails the lock and
        // gets a new id.
        LabelEntry& entry = labels[label_key(load.source, label)];
        std::shared_ptr<const detail::HandleCore> core = entry.handle.lock();
        if (!core) {
            core = std::make_shared<const detail::HandleCore>(detail::HandleCore{AssetId::next()});
            entry = LabelEntry{core, load.source, display_name(load.file, label)};
        }
        // The state changes before the caller has stored the asset, but update() holds the mutex
        // across both, so load_state() cannot see the gap.
        track(core, LoadState::Loaded);
        return Handle<T>(core);
    }

    void fail_load(const FinishedLoad& load, const std::string& why) {
        log::error(kLogTarget, "failed to load \"{}\": {}", load.file, why);
        for (auto& [key, entry] : labels) {
            // Compares sources rather than file names, so a load of the same image with another
            // sampler is not touched.
            if (entry.source != load.source) continue;
            if (const auto core = entry.handle.lock()) track(core, LoadState::Failed);
        }
    }

    void finish_gltf(const FinishedLoad& load, ParsedGltf parsed, AssetStores& stores);

    // Labels still loading after their file finished do not exist in it.
    void fail_missing_labels(const FinishedLoad& load) {
        for (auto& [key, entry] : labels) {
            if (entry.source != load.source) continue;
            const auto core = entry.handle.lock();
            const auto tracked = core ? states.find(core->id) : states.end();
            // Labels the file does have were turned to Loaded by handle_for before this runs.
            // Asking for "Scene7" in a file with two scenes leaves that entry at Loading, and it
            // is failed here.
            if (tracked == states.end() || tracked->second.state != LoadState::Loading) continue;
            track(core, LoadState::Failed);
            log::error(kLogTarget, "failed to load \"{}\": the file has no such sub-asset", entry.name);
        }
    }

    // Entries of assets nobody holds any more, so the tables do not grow with every load.
    void forget_dropped() {
        std::erase_if(labels, [](const auto& kv) { return kv.second.handle.expired(); });
        std::erase_if(states, [](const auto& kv) { return kv.second.handle.expired(); });
    }
};

// Builds from the leaves up: textures, materials, meshes, nodes, scenes, then the whole file,
// because each stage stores handles made by an earlier one. The indices are used unchecked here;
// parse_gltf has compared them with the array sizes.
void AssetServer::State::finish_gltf(const FinishedLoad& load, ParsedGltf parsed, AssetStores& stores) {
    const auto label = [](std::string_view prefix, std::size_t i) { return fmt::format("{}{}", prefix, i); };
    Gltf gltf;

    std::vector<Handle<Image>> textures;
    for (std::size_t i = 0; i < parsed.textures.size(); ++i) {
        textures.push_back(handle_for<Image>(load, label("Texture", i)));
        stores.images.insert(textures.back(), std::move(parsed.textures[i]));
    }
    for (std::size_t i = 0; i < parsed.materials.size(); ++i) {
        StandardMaterial material = parsed.materials[i].material;
        if (const auto t = parsed.materials[i].base_color_texture) material.base_color_texture = textures[*t];
        gltf.materials.push_back(handle_for<StandardMaterial>(load, label("Material", i)));
        stores.materials.insert(gltf.materials.back(), std::move(material));
    }
    // Keeps a copy of each mesh's primitive list, because scene nodes below need the primitives
    // themselves and not the mesh handle.
    std::vector<GltfMesh> meshes;
    for (std::size_t m = 0; m < parsed.meshes.size(); ++m) {
        GltfMesh mesh{parsed.meshes[m].name, {}};
        for (std::size_t p = 0; p < parsed.meshes[m].primitives.size(); ++p) {
            ParsedPrimitive& primitive = parsed.meshes[m].primitives[p];
            GltfPrimitive out{
                handle_for<Mesh>(load, fmt::format("Mesh{}/Primitive{}", m, p)), {}, primitive.bounds};
            stores.meshes.insert(out.mesh, std::move(primitive.mesh));
            if (primitive.material) out.material = gltf.materials[*primitive.material];
            mesh.primitives.push_back(std::move(out));
        }
        gltf.meshes.push_back(handle_for<GltfMesh>(load, label("Mesh", m)));
        stores.gltf_meshes.insert(gltf.meshes.back(), mesh);
        meshes.push_back(std::move(mesh));
    }

    // All node handles are made before any node is filled, since a child may come later in the
    // array than its parent, as when node 0 lists child 3.
    for (std::size_t i = 0; i < parsed.nodes.size(); ++i)
        gltf.nodes.push_back(handle_for<GltfNode>(load, label("Node", i)));
    std::vector<SceneNode> scene_nodes;
    for (std::size_t i = 0; i < parsed.nodes.size(); ++i) {
        const ParsedNode& p = parsed.nodes[i];
        GltfNode node{p.name, static_cast<std::uint32_t>(i), p.translation, p.rotation, p.scale, {}, {},
                      p.skin};
        for (const std::uint32_t c : p.children) node.children.push_back(gltf.nodes[c]);
        if (p.mesh) node.mesh = gltf.meshes[*p.mesh];
        if (!p.name.empty()) gltf.named_nodes.emplace(p.name, gltf.nodes[i]);
        stores.gltf_nodes.insert(gltf.nodes[i], std::move(node));

        // Scene nodes refer to children by index, while the GltfNode above refers to them by
        // handle.
        SceneNode s{p.name, p.translation, p.rotation, p.scale, p.children, {}, p.skin};
        if (p.mesh) s.primitives = meshes[*p.mesh].primitives;
        scene_nodes.push_back(std::move(s));
    }
    for (std::size_t i = 0; i < parsed.scenes.size(); ++i) {
        gltf.scenes.push_back(handle_for<Scene>(load, label("Scene", i)));
        // Each scene gets the full node list, so child, joint and curve indices keep their
        // meaning; its own roots select the part that belongs to it. animation_roots has one list
        // per scene, in the same order.
        stores.scenes.insert(gltf.scenes.back(),
                             Scene{scene_nodes, parsed.scenes[i], parsed.skins, parsed.animation_roots[i]});
    }
    if (parsed.default_scene) gltf.default_scene = gltf.scenes[*parsed.default_scene];
    for (std::size_t i = 0; i < parsed.animations.size(); ++i) {
        gltf.animations.push_back(handle_for<AnimationClip>(load, label("Animation", i)));
        stores.clips.insert(gltf.animations.back(), std::move(parsed.animations[i]));
    }
    // Moved only now, because the scenes above copied the skins.
    gltf.skins = std::move(parsed.skins);
    stores.gltfs.insert(handle_for<Gltf>(load, ""), std::move(gltf));
}

AssetServer::AssetServer(std::filesystem::path root) : state_(std::make_unique<State>()) {
    state_->root = std::move(root);
    // Captures the State and not `this`, which would dangle once the server is moved.
    state_->worker = std::thread([s = state_.get()] {
        const SignalStack signal_stack;
        s->run();
    });
}

AssetServer::~AssetServer() {
    // A moved-from server has no state and no thread to stop.
    if (!state_) return;
    {
        std::lock_guard lock(state_->mutex);
        // Set under the mutex, so the worker cannot check the flag, miss the change and then sleep
        // through the notification. The join below waits for the file being read, but not for the
        // queue.
        state_->stopping = true;
    }
    state_->wake.notify_all();
    state_->worker.join();
}

AssetServer::AssetServer(AssetServer&&) noexcept = default;
AssetServer& AssetServer::operator=(AssetServer&& other) noexcept {
    // The old state moves into a local whose destructor stops and joins its worker on return.
    // Replacing state_ directly would destroy a joinable std::thread, which ends the program.
    AssetServer dropped(std::move(*this));
    state_ = std::move(other.state_);
    return *this;
}

// Does not wait for the disk and always returns a handle: a live one for the same key, a new one
// in Loading, or a Failed one when the request is refused.
std::shared_ptr<const detail::HandleCore> AssetServer::request(std::string_view path, AssetKind kind,
                                                               LoadSettings settings) {
    const std::size_t hash = path.find('#');
    const std::string label(hash == std::string_view::npos ? std::string_view{} : path.substr(hash + 1));

    std::lock_guard lock(state_->mutex);
    const std::optional<std::string> file = confined_path(path.substr(0, hash));
    if (!file) return state_->refuse(std::string(path), "the path leaves the asset folder");
    const std::string source = source_key(*file, settings);
    const std::string key = label_key(source, label);
    if (const auto it = state_->labels.find(key); it != state_->labels.end()) {
        // A label that failed keeps answering with its failed handle while somebody holds it; once
        // that is dropped, the code below starts afresh and overwrites the entry.
        if (auto core = it->second.handle.lock()) return core;
    }

    const std::optional<AssetKind> offered = label_kind(*file, label);
    // An empty `offered` compares unequal to every kind, so this catches both an unknown label and
    // a wrong type; the message tells them apart.
    if (offered != kind) {
        return state_->refuse(display_name(*file, label), offered
                                                              ? "the asset is of another type than asked for"
                                                              : "no loader offers this asset");
    }
    auto core = std::make_shared<const detail::HandleCore>(detail::HandleCore{AssetId::next()});
    state_->labels[key] = LabelEntry{core, source, display_name(*file, label)};
    state_->track(core, LoadState::Loading);
    // Requests for "a.glb#Scene0" and "a.glb#Mesh0" before the next update register two labels but
    // queue a single job.
    if (!state_->in_flight[source]) {
        state_->in_flight[source] = true;
        state_->jobs.push_back(LoadJob{source, *file, std::move(settings)});
        state_->wake.notify_one();
    }
    return core;
}

// An id that was never tracked and one already forgotten both answer NotLoaded.
LoadState AssetServer::load_state(AssetId id) const {
    std::lock_guard lock(state_->mutex);
    const auto it = state_->states.find(id);
    return it == state_->states.end() ? LoadState::NotLoaded : it->second.state;
}

std::size_t AssetServer::update(AssetStores stores) {
    std::lock_guard lock(state_->mutex);
    std::vector<FinishedLoad> finished = std::move(state_->finished);
    // A moved-from vector is valid but its content is unspecified, so it is emptied explicitly
    // before the worker appends again.
    state_->finished.clear();
    for (FinishedLoad& done : finished) {
        // From here a new request for this source may queue a fresh read, whether this one
        // succeeded or failed.
        state_->in_flight.erase(done.source);
        if (auto* error = std::get_if<std::string>(&done.result)) {
            state_->fail_load(done, *error);
            continue;
        }
        if (auto* image = std::get_if<Image>(&done.result)) {
            stores.images.insert(state_->handle_for<Image>(done, ""), std::move(*image));
        } else if (auto* shader = std::get_if<Shader>(&done.result)) {
            stores.shaders.insert(state_->handle_for<Shader>(done, ""), std::move(*shader));
        } else {
            state_->finish_gltf(done, std::move(std::get<ParsedGltf>(done.result)), stores);
        }
        // Must follow the handle_for calls above; run earlier, it would fail labels the file does
        // contain.
        state_->fail_missing_labels(done);
    }
    // Runs even when nothing finished, so dropped handles are cleared at each update.
    state_->forget_dropped();
    return finished.size();
}

bool AssetServer::busy() const {
    std::lock_guard lock(state_->mutex);
    // Stays true until update() has taken the results, so a loop waiting for it to turn false must
    // call update().
    return !state_->in_flight.empty() || !state_->finished.empty();
}

const std::filesystem::path& AssetServer::root() const {
    return state_->root;
}

}  // namespace engine
