#pragma once
// Assets in the app: the AssetServer resource rooted at `root` and one Assets<T> store resource per
// asset type. Finished loads enter their stores in PreUpdate; assets nobody holds a handle to are
// dropped in Last.
#include <filesystem>

#include "engine/assets/asset_server.h"
#include "engine/ecs/system_param.h"

namespace engine {

class App;

struct AssetPlugin {
    std::filesystem::path root = "assets";
    void build(App& app) const;
};

void update_assets(World& world);
void release_unused_assets(World& world);

}  // namespace engine
