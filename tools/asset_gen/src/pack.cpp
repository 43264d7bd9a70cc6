/*
 * Builds the asset pack by running nine generators one after another, each given the same assets
 * directory.
 */
#include "families.h"

namespace asset_gen {

void generate_pack(const std::filesystem::path& assets) {
    generate_heroes(assets);
    generate_mobs(assets);
    generate_npcs(assets);
    generate_buildings(assets);
    generate_props(assets);
    generate_items(assets);
    generate_textures(assets);
    generate_icons(assets);
    generate_window_art(assets);
}

}  // namespace asset_gen
