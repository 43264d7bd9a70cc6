/*
 * Fills the WorldAssets catalogue at start-up and answers lookups by hero class or mob kind. Small
 * helpers build the asset paths and base materials, and init_world_assets gathers the handles in a
 * local catalogue before handing it over as a resource. Several arrays are indexed directly by
 * enum value, so the word tables must keep the order of their enums.
 */
#include "world/world_assets.h"

#include <fmt/format.h>

#include "world/water.h"

namespace client {

namespace {

using engine::AnimationClip;
using engine::AssetServer;
using engine::Handle;
using engine::Scene;
using engine::StandardMaterial;

// The part after # picks the first scene inside the model file; clip selects an animation by
// number in the same way.
Handle<Scene> scene(AssetServer& server, std::string_view model) {
    return server.load<Scene>(fmt::format("models/{}.glb#Scene0", model));
}

Handle<AnimationClip> clip(AssetServer& server, std::string_view model, int animation) {
    return server.load<AnimationClip>(fmt::format("models/{}.glb#Animation{}", model, animation));
}

// Maps our slot order to the file's animation order. For heroes, slot 0 takes animation 5 and slot
// 1 takes animation 0, so callers can use slots without knowing the numbering in the file.
template <std::size_t N>
std::array<Handle<AnimationClip>, N> clips(AssetServer& server, std::string_view model,
                                           const std::array<int, N>& animations) {
    std::array<Handle<AnimationClip>, N> out;
    for (std::size_t slot = 0; slot < N; ++slot) out[slot] = clip(server, model, animations[slot]);
    return out;
}

StandardMaterial rough(engine::Color color) {
    StandardMaterial m;
    m.base_color = color;
    m.perceptual_roughness = 1.0f;
    return m;
}

// Blending is what lets the colour's alpha show; the placement colours below use 0.35.
StandardMaterial ghost(engine::Color color) {
    StandardMaterial m = rough(color);
    m.alpha_mode = engine::AlphaMode::Blend;
    return m;
}

}  // namespace

// The comparison is case-sensitive, so "priest" gets the warrior. Scene and clips are returned as
// a pair because the clips come from that same body model.
HeroAssets WorldAssets::hero_for(std::string_view class_name) const {
    if (class_name == "Priest") return {body_priest_scene, priest_clips};
    if (class_name == "Rogue") return {body_rogue_scene, rogue_clips};
    return {body_warrior_scene, warrior_clips};
}

Handle<Scene> WorldAssets::mob_scene_for(game::MobKind kind) const {
    // There is no range check: kind must be below MOB_KIND_COUNT.
    return mob_scenes[static_cast<std::size_t>(kind)];
}

Handle<StandardMaterial> tex(AssetServer& server, engine::Assets<StandardMaterial>& materials,
                             std::string_view name, bool repeat) {
    engine::LoadSettings settings;
    // Without repeat the default sampler settings stay in place, which suits uvs that remain
    // within 0 to 1.
    if (repeat) settings.sampler = engine::repeat_nearest_sampler();
    StandardMaterial m = rough(engine::Color::white());
    m.base_color_texture = server.load<engine::Image>(fmt::format("textures/{}.png", name), settings);
    return materials.add(std::move(m));
}

void init_world_assets(engine::Commands& commands, engine::ResMut<AssetServer> server_param,
                       engine::ResMut<engine::Assets<StandardMaterial>> materials_param,
                       engine::ResMut<engine::Assets<engine::CustomMaterial>> custom_materials) {
    AssetServer& server = *server_param;
    engine::Assets<StandardMaterial>& materials = *materials_param;
    WorldAssets a;

    engine::LoadSettings repeat;
    // The water mesh's uvs run far outside 0 to 1, so its texture must repeat.
    repeat.sampler = engine::repeat_nearest_sampler();
    const Handle<engine::Image> water_texture = server.load<engine::Image>("textures/water.png", repeat);
    const Handle<engine::Image> beach_texture = server.load<engine::Image>("textures/beach.png");

    // The sea's own tile kind shows the beach texture darkened under the water surface.
    StandardMaterial under_water = rough(engine::Color::srgb(0.55f, 0.62f, 0.55f));
    under_water.base_color_texture = beach_texture;
    // Slot 0 is set by hand, because it needs a tint that tex does not offer. The terrain loop
    // further down starts at 1 and so leaves it alone.
    a.terrain_materials[0] = materials.add(std::move(under_water));
    a.water_material = custom_materials->add(water_material(server, water_texture));
    a.sea_floor_material = materials.add(rough(engine::Color::srgb(0.16f, 0.32f, 0.42f)));

    a.player_scene = scene(server, "player");
    a.body_warrior_scene = scene(server, "body_warrior");
    a.body_rogue_scene = scene(server, "body_rogue");
    a.body_priest_scene = scene(server, "body_priest");
    a.warrior_clips = clips(server, "body_warrior", HERO_CLIP_ANIMATIONS);
    a.rogue_clips = clips(server, "body_rogue", HERO_CLIP_ANIMATIONS);
    a.priest_clips = clips(server, "body_priest", HERO_CLIP_ANIMATIONS);

    for (std::size_t k = 0; k < game::MOB_KIND_COUNT; ++k)
        a.mob_scenes[k] = scene(server, MOB_MODEL_WORDS[k]);
    a.vendor_scene = scene(server, "vendor");
    // The key serves both as the model's file word and as the lookup key in the map.
    for (const std::string_view key : NPC_MODEL_KEYS) a.npc_scenes.emplace(key, scene(server, key));

    a.campfire_scene = scene(server, "campfire");
    a.house_small_scene = scene(server, "house_small");
    a.chapel_scene = scene(server, "chapel");
    a.tavern_scene = scene(server, "tavern");
    a.zimmermann_scene = scene(server, "zimmermann");

    a.ghost_valid_material = materials.add(ghost(engine::Color::srgb(0.2f, 0.9f, 0.3f, 0.35f)));
    a.ghost_invalid_material = materials.add(ghost(engine::Color::srgb(0.95f, 0.2f, 0.15f, 0.35f)));

    a.tree_gltf = server.load<engine::Gltf>("models/tree.glb");
    a.rock_gltf = server.load<engine::Gltf>("models/rock.glb");
    a.rogue_scene = scene(server, "rogue");
    a.priest_scene = scene(server, "priest");

    // Uses the same index and model word as mob_scenes, so a mob's clips belong to its own model.
    for (std::size_t k = 0; k < game::MOB_KIND_COUNT; ++k)
        a.mob_clips[k] = clips(server, MOB_MODEL_WORDS[k], MOB_CLIP_ANIMATIONS);

    for (std::size_t kind = 1; kind < TILE_KIND_COUNT; ++kind) {
        const std::string_view word = TERRAIN_TEXTURE_WORDS[kind];
        // Only wood repeats, as plank uvs continue across tiles; the other kinds map each tile to
        // the 0 to 1 square.
        a.terrain_materials[kind] = tex(server, materials, word, word == "wood");
    }
    // Comes last because the catalogue is moved away here. Insertion is queued, so a system cannot
    // count on the resource until the commands have been applied.
    commands.insert_resource(std::move(a));
}

}  // namespace client
