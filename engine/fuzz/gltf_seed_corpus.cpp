// Writes valid glTF files into the folder given as the only argument: the glTF fuzzer's starting corpus.
// The tests' model (meshes with both index widths, a texture, materials, a skin, an animation) as a
// binary and as a JSON file with embedded buffers, and a small node chain.

#include <cstdio>
#include <filesystem>

#include "assets/gltf_fixture.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: gltf_seed_corpus <folder>\n");
        return 2;
    }
    namespace testing = engine::testing;
    const std::filesystem::path folder = argv[1];
    testing::write_file(folder / "model.glb", testing::make_test_glb());
    testing::write_file(folder / "model.gltf", testing::write_model(testing::make_test_model(), false));

    tinygltf::Model chain;
    chain.asset.version = "2.0";
    chain.nodes.resize(16);
    for (int i = 0; i + 1 < 16; ++i) chain.nodes[static_cast<std::size_t>(i)].children = {i + 1};
    chain.scenes.emplace_back().nodes = {0};
    testing::write_file(folder / "chain.gltf", testing::write_model(chain, false));
    return 0;
}
