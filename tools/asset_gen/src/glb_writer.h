#pragma once

#include <filesystem>

#include "model.h"

namespace asset_gen {

// Writes the model as a binary glTF file; throws std::runtime_error when the file cannot be written.
void write_glb(const Model& model, const std::filesystem::path& path);

}  // namespace asset_gen
