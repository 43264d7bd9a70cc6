// Any bytes through the glTF parser, the path every model file of the asset folder takes: embedded
// images, accessors, skins, animations and the node tree. A crash, a sanitizer report or an exception
// escaping the parser is a finding.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/assets/gltf_parser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::ParsedGltf parsed;
    std::string error;
    engine::parse_gltf({data, size}, parsed, error);
    return 0;
}
