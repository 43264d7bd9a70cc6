#pragma once
// What the end-to-end tests read off the real client in the world: where the local player stands, the item
// windows and their tiles, and how many colours a laid-out box shows in a picture.
#include <optional>
#include <set>
#include <string>
#include <variant>

#include <gtest/gtest.h>
#include <glm/vec2.hpp>

#include "e2e/window_driver.h"
#include "engine/assets/asset_server.h"
#include "ui/hud/hud_state.h"
#include "ui/hud/item_slots.h"
#include "ui/hud/vendor_window.h"
#include "ui/hud/window_frame.h"
#include "world/entity_id.h"

namespace client::testing {

// The local player's actor's ground position, once it stands in the world.
inline std::optional<glm::vec2> where_i_stand(WindowedClient& client) {
    const std::string key = client.session().char_key();
    for (auto [id, target] : client.world().query<const EntityId&, const RenderTarget&>()) {
        const auto* player = std::get_if<EntityId::Player>(&id.value);
        if (player && player->key == key) return glm::vec2(target.position.x, target.position.z);
    }
    return std::nullopt;
}

inline std::optional<engine::Entity> window_of(engine::World& w, WindowKind kind) {
    for (auto [e, frame] : w.query<engine::Entity, const GameWindow&>())
        if (frame.kind == kind) return e;
    return std::nullopt;
}

inline bool images_loaded(engine::World& w) {
    const auto& assets = w.resource<engine::AssetServer>();
    for (const auto& image : w.query<const engine::ui::UiImage&>())
        if (image.image.is_valid() && assets.load_state(image.image.id()) == engine::LoadState::Loading)
            return false;
    return true;
}

// Until the window stands with its content built and every image in it loaded.
inline bool wait_for_window(WindowedClient& client, WindowKind kind) {
    engine::World& w = client.world();
    return client.run_until([&] {
        const auto root = window_of(w, kind);
        if (!root) return false;
        const auto* frame = w.get<GameWindow>(*root);
        const auto* content = frame ? w.get<engine::Children>(frame->content) : nullptr;
        return content && !content->empty() && images_loaded(w);
    });
}

// The item tile of this role (`InvSlot`, ...) at `index`.
template <class Role>
engine::Entity tile(engine::World& w, size_t index) {
    for (auto [e, role] : w.query<engine::Entity, const Role&>())
        if (role.index == index) return e;
    ADD_FAILURE() << "no tile " << index;
    return {};
}

// The open shop's offer of `item`.
inline std::optional<engine::Entity> vendor_offer(engine::World& w, const std::string& item) {
    for (auto [e, offer] : w.query<engine::Entity, const VendorItemButton&>())
        if (offer.item == item) return e;
    return std::nullopt;
}

inline std::string tooltip_item(engine::World& w, engine::Entity e) {
    const auto* tip = w.get<TooltipItem>(e);
    return tip ? tip->item : "";
}

// How many colours the laid-out box of `e` shows in the picture, sampled every other pixel inside its edge
// (none outside the picture).
inline size_t colours_in(engine::World& w, const engine::Image& image, engine::Entity e) {
    const auto* box = w.get<engine::ui::ComputedNode>(e);
    if (!box) return 0;
    const ScreenPicture picture{image.data, {image.width, image.height}};
    std::set<uint32_t> colours;
    for (float y = box->position.y + 1; y < box->position.y + box->size.y - 1; y += 2) {
        for (float x = box->position.x + 1; x < box->position.x + box->size.x - 1; x += 2) {
            const glm::ivec2 at{static_cast<int>(x), static_cast<int>(y)};
            if (at.x < 0 || at.y < 0 || at.x >= static_cast<int>(image.width) ||
                at.y >= static_cast<int>(image.height))
                continue;
            const Rgb c = picture.at(at);
            colours.insert(static_cast<uint32_t>(c.r << 16 | c.g << 8 | c.b));
        }
    }
    return colours.size();
}

}  // namespace client::testing
