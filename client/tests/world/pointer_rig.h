#pragma once
// The world's pointer input without a window: the mouse buttons, keys and cursor as resources, the UI's
// viewport and scale factor, the game camera behind the town, and a connection to the scripted server
// that records what the client sends.

#include <optional>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "common/net_helpers.h"
#include "common/screen_app.h"
#include "engine/input/button_input.h"
#include "engine/input/input_events.h"
#include "engine/render/camera.h"
#include "engine/render/projection.h"
#include "engine/transform/transform.h"
#include "engine/ui/ui_context.h"
#include "map/island_map.h"
#include "net/net_client.h"
#include "state/client_state.h"
#include "state/session.h"
#include "test_server.h"
#include "ui/hud/hud_state.h"
#include "ui/hud/ui_hover.h"
#include "world/camera_offset.h"
#include "world/game_camera.h"
#include "world/placing_deed.h"

namespace client::testing {

inline constexpr glm::vec2 VIEWPORT{1280.0f, 720.0f};  // logical pixels
inline constexpr glm::vec2 PLAYER_AT{160.5f, 500.5f};  // the local player "ann:hero", beside the campfire
inline constexpr glm::vec3 CAMERA_FOCUS{162.0f, 0.0f, 501.0f};

// A target as a comparable pair.
inline std::pair<game::TargetType, std::string> target_key(const CurrentTarget& t) {
    return {t.target_type, t.target_id};
}

struct PointerRig {
    test_server::TestServer server;
    SentMessages sent{server};
    engine::App app;
    engine::Entity camera;

    explicit PointerRig(float scale_factor = 1.0f) {
        engine::World& w = app.world();
        w.init_resource<engine::ButtonInput<engine::MouseButton>>();
        w.init_resource<engine::ButtonInput<engine::KeyCode>>();
        w.init_resource<engine::CursorState>();
        engine::ui::UiContext ui;
        ui.viewport = VIEWPORT;
        ui.scale_factor = scale_factor;
        w.insert_resource(std::move(ui));
        Session session;
        session.account = "ann";
        session.character = "Hero";
        w.insert_resource(session);
        w.init_resource<WorldState>();
        w.init_resource<DepletedNodes>();
        w.init_resource<PlacingDeed>();
        w.init_resource<UiHovered>();
        w.init_resource<CurrentTarget>();
        w.init_resource<SelectedHouse>();
        w.init_resource<NetClient>();
        const glm::vec3 focus(CAMERA_FOCUS.x, game::ground_height(CAMERA_FOCUS.x, CAMERA_FOCUS.z),
                              CAMERA_FOCUS.z);
        const engine::Transform at = follow_transform(focus, DEFAULT_CAM_OFFSET, 1.0f);
        camera = w.spawn(engine::Camera{}, engine::GlobalTransform{at.compute_matrix()}, GameCamera{});
        EXPECT_TRUE(connect_to(w.resource_mut<NetClient>(), server));
    }

    engine::World& world() { return app.world(); }
    float scale() { return world().resource<engine::ui::UiContext>().scale_factor; }

    // Where a world point shows, in logical pixels.
    glm::vec2 screen(glm::vec3 point) {
        const engine::ViewportCamera view = engine::perspective_viewport_camera(
            world().get<engine::GlobalTransform>(camera)->matrix, engine::Camera{}.projection, VIEWPORT);
        const std::optional<glm::vec2> at = engine::world_to_viewport(view, point);
        EXPECT_TRUE(at.has_value());
        return at.value_or(glm::vec2(-1.0f));
    }

    // One frame with the cursor at a logical point (none: no cursor), these buttons and keys going down.
    void frame(std::optional<glm::vec2> cursor, std::vector<engine::MouseButton> buttons = {},
               std::vector<engine::KeyCode> keys = {}) {
        auto& mouse = world().resource_mut<engine::ButtonInput<engine::MouseButton>>();
        auto& keyboard = world().resource_mut<engine::ButtonInput<engine::KeyCode>>();
        mouse.release_all();
        mouse.clear();
        keyboard.release_all();
        keyboard.clear();
        for (engine::MouseButton b : buttons) mouse.press(b);
        for (engine::KeyCode k : keys) keyboard.press(k);
        const std::optional<glm::vec2> physical =
            cursor ? std::optional<glm::vec2>(*cursor * scale()) : std::nullopt;
        world().resource_mut<engine::CursorState>() =
            engine::CursorState{physical, cursor, cursor.has_value()};
        app.update();
    }
};

}  // namespace client::testing
