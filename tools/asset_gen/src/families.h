#pragma once

#include <filesystem>

namespace asset_gen {

// Each family writes its files below the asset folder given.
void generate_heroes(const std::filesystem::path& assets);
void generate_mobs(const std::filesystem::path& assets);
void generate_npcs(const std::filesystem::path& assets);
void generate_buildings(const std::filesystem::path& assets);
void generate_props(const std::filesystem::path& assets);
void generate_items(const std::filesystem::path& assets);
void generate_textures(const std::filesystem::path& assets);
void generate_icons(const std::filesystem::path& assets);
void generate_window_art(const std::filesystem::path& assets);

// The whole pack, family by family.
void generate_pack(const std::filesystem::path& assets);

}  // namespace asset_gen
