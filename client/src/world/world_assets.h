#pragma once

#include <array>
#include <map>
#include <string>
#include <string_view>

#include "engine/asset_data/animation_clip.h"
#include "engine/asset_data/custom_material.h"
#include "engine/asset_data/gltf.h"
#include "engine/asset_data/material.h"
#include "engine/assets/asset_server.h"
#include "engine/ecs/system_param.h"
#include "map/baked_map.h"
#include "proto/types.h"

namespace client {

inline constexpr std::size_t TILE_KIND_COUNT = 12;
inline constexpr std::size_t HERO_CLIP_COUNT = 6;
inline constexpr std::size_t MOB_CLIP_COUNT = 3;

using HeroClips = std::array<engine::Handle<engine::AnimationClip>, HERO_CLIP_COUNT>;
using MobClips = std::array<engine::Handle<engine::AnimationClip>, MOB_CLIP_COUNT>;

// A hero's animated model and its clips in slot order (0 walk, 1 attack, 2 stand, 3 seated,
// 4 two-handed attack, 5 two-handed stand).
struct HeroAssets {
    engine::Handle<engine::Scene> scene;
    HeroClips clips;
};

// The one catalogue of what the world draws from the asset folder or makes once in memory. Filled at
// start-up and never changed; its handles arrive loaded in the background, and readers cope with any that
// never do.
struct WorldAssets {
    engine::Handle<engine::Scene> player_scene;
    engine::Handle<engine::Scene> body_warrior_scene;
    engine::Handle<engine::Scene> body_rogue_scene;
    engine::Handle<engine::Scene> body_priest_scene;
    HeroClips warrior_clips;
    HeroClips rogue_clips;
    HeroClips priest_clips;
    std::array<engine::Handle<engine::Scene>, game::MOB_KIND_COUNT> mob_scenes;
    engine::Handle<engine::Scene> vendor_scene;
    engine::Handle<engine::Scene> campfire_scene;
    engine::Handle<engine::Scene> house_small_scene;
    engine::Handle<engine::Scene> chapel_scene;
    engine::Handle<engine::Scene> tavern_scene;
    engine::Handle<engine::Scene> zimmermann_scene;
    engine::Handle<engine::StandardMaterial> ghost_valid_material;
    engine::Handle<engine::StandardMaterial> ghost_invalid_material;
    engine::Handle<engine::Gltf> tree_gltf;
    engine::Handle<engine::Gltf> rock_gltf;
    engine::Handle<engine::Scene> rogue_scene;
    engine::Handle<engine::Scene> priest_scene;
    std::array<MobClips, game::MOB_KIND_COUNT> mob_clips;
    std::array<engine::Handle<engine::StandardMaterial>, TILE_KIND_COUNT> terrain_materials;
    engine::Handle<engine::CustomMaterial> water_material;
    engine::Handle<engine::StandardMaterial> sea_floor_material;
    std::map<std::string, engine::Handle<engine::Scene>, std::less<>> npc_scenes;

    // "Priest" and "Rogue" (exactly) give theirs; every other text gives the warrior's.
    HeroAssets hero_for(std::string_view class_name) const;
    engine::Handle<engine::Scene> mob_scene_for(game::MobKind kind) const;
    const engine::Handle<engine::StandardMaterial>& terrain_material(game::TileKind kind) const {
        return terrain_materials[static_cast<std::size_t>(kind)];
    }
};

// The model word of each mob kind, in MobKind order.
inline constexpr std::array<std::string_view, game::MOB_KIND_COUNT> MOB_MODEL_WORDS = {
    "skeleton", "goblin",        "orc",      "ghoul",       "troll",      "golem",
    "banshee",  "shadowstalker", "minotaur", "deathknight", "frostgiant", "lich",
};

// The NPC model keys of npc_scenes, each the word of its own model.
inline constexpr std::array<std::string_view, 9> NPC_MODEL_KEYS = {
    "vendor_cloth", "vendor_leather", "vendor_studded", "vendor_chain",   "vendor_splint",
    "vendor_plate", "vendor_shield",  "vendor_cloak",   "vendor_weapons",
};

// The texture word of each tile kind's terrain material, in TileKind order.
inline constexpr std::array<std::string_view, TILE_KIND_COUNT> TERRAIN_TEXTURE_WORDS = {
    "beach",     "grass",    "path", "desert", "beach", "wood",
    "deadgrass", "darkmoss", "crag", "ash",    "snow",  "crypt",
};

// The glTF animation numbers of a hero's six clip slots, and of a mob's three.
inline constexpr std::array<int, HERO_CLIP_COUNT> HERO_CLIP_ANIMATIONS = {5, 0, 2, 4, 1, 3};
inline constexpr std::array<int, MOB_CLIP_COUNT> MOB_CLIP_ANIMATIONS = {2, 0, 1};

// A terrain material: the texture "textures/{name}.png" (the repeat sampler when `repeat`), white, fully
// rough.
engine::Handle<engine::StandardMaterial> tex(engine::AssetServer& server,
                                             engine::Assets<engine::StandardMaterial>& materials,
                                             std::string_view name, bool repeat);

// Issues every load, adds the materials made in memory and queues the catalogue's insertion.
void init_world_assets(engine::Commands& commands, engine::ResMut<engine::AssetServer> server,
                       engine::ResMut<engine::Assets<engine::StandardMaterial>> materials,
                       engine::ResMut<engine::Assets<engine::CustomMaterial>> custom_materials);

}  // namespace client
