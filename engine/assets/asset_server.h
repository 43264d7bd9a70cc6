#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/asset_data/animation_clip.h"
#include "engine/asset_data/assets.h"
#include "engine/asset_data/gltf.h"
#include "engine/asset_data/handle.h"
#include "engine/asset_data/image.h"
#include "engine/asset_data/material.h"
#include "engine/asset_data/mesh.h"
#include "engine/asset_data/shader.h"

namespace engine {

enum class LoadState : std::uint8_t { NotLoaded, Loading, Loaded, Failed };

// Per-load settings; only image files use them. They are part of what a load is: the same image file
// loaded with two samplers gives two assets.
struct LoadSettings {
    std::optional<SamplerDesc> sampler;  // none: the image's own or the default sampler
};

// Every store the server fills.
struct AssetStores {
    Assets<Image>& images;
    Assets<Mesh>& meshes;
    Assets<StandardMaterial>& materials;
    Assets<Scene>& scenes;
    Assets<AnimationClip>& clips;
    Assets<Gltf>& gltfs;
    Assets<GltfNode>& gltf_nodes;
    Assets<GltfMesh>& gltf_meshes;
    Assets<Shader>& shaders;
};

// What each asset type is, so a label can be checked against the handle asked for.
enum class AssetKind : std::uint8_t {
    Image,
    Mesh,
    StandardMaterial,
    Scene,
    AnimationClip,
    Gltf,
    GltfNode,
    GltfMesh,
    Shader,
};

template <class T>
constexpr AssetKind asset_kind();
template <>
constexpr AssetKind asset_kind<Image>() {
    return AssetKind::Image;
}
template <>
constexpr AssetKind asset_kind<Mesh>() {
    return AssetKind::Mesh;
}
template <>
constexpr AssetKind asset_kind<StandardMaterial>() {
    return AssetKind::StandardMaterial;
}
template <>
constexpr AssetKind asset_kind<Scene>() {
    return AssetKind::Scene;
}
template <>
constexpr AssetKind asset_kind<AnimationClip>() {
    return AssetKind::AnimationClip;
}
template <>
constexpr AssetKind asset_kind<Gltf>() {
    return AssetKind::Gltf;
}
template <>
constexpr AssetKind asset_kind<GltfNode>() {
    return AssetKind::GltfNode;
}
template <>
constexpr AssetKind asset_kind<GltfMesh>() {
    return AssetKind::GltfMesh;
}
template <>
constexpr AssetKind asset_kind<Shader>() {
    return AssetKind::Shader;
}

// Loads files below a root folder on a worker thread.
//
// load("models/tree.glb#Scene0") answers a handle at once; the same path, label and settings give the
// same asset while a handle to it lives. Labels of glTF files: Scene{N}, Animation{N}, Node{N}, Mesh{N},
// Mesh{N}/Primitive{M}, Material{N}, Texture{N}; no label means the whole file (or the image of a PNG).
// update() moves finished loads into the stores on the calling thread; a failed load is logged and its
// handles stay unloaded. Paths stay below the root (absolute ones and ones climbing out with ".." fail at
// once), only regular files are read, and an asset nobody holds any more is forgotten at the next update
// (its load_state is NotLoaded again).
class AssetServer {
  public:
    explicit AssetServer(std::filesystem::path root);
    ~AssetServer();
    AssetServer(AssetServer&&) noexcept;
    AssetServer& operator=(AssetServer&&) noexcept;

    template <class T>
    Handle<T> load(std::string_view path, LoadSettings settings = {}) {
        return Handle<T>(request(path, asset_kind<T>(), std::move(settings)));
    }

    LoadState load_state(AssetId id) const;
    template <class T>
    bool is_loaded(const Handle<T>& handle) const {
        return load_state(handle.id()) == LoadState::Loaded;
    }

    // Finishes every load the worker has completed; answers how many files were handled.
    std::size_t update(AssetStores stores);
    // True while any file is queued or being read.
    bool busy() const;

    const std::filesystem::path& root() const;

  private:
    struct State;
    std::shared_ptr<const detail::HandleCore> request(std::string_view path, AssetKind kind,
                                                      LoadSettings settings);
    std::unique_ptr<State> state_;
};

}  // namespace engine
