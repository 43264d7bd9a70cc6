#pragma once
#include <string>

namespace engine {

// A readable label for an entity (glTF node names, debugging).
struct Name {
    std::string value;
    bool operator==(const Name&) const = default;
};

}  // namespace engine
