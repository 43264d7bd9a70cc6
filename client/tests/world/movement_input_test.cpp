/*
 * Checks how held keys become a walking direction and when that direction is sent to the server.
 * The first test calls move_direction on its own with a table of keys and camera offsets. The
 * others run the movement_input system in a small App, feed it one set of held keys per frame, and
 * compare the moves a scripted server received. The direction kept in MoveInput carries over
 * between frames, so the order of frames matters.
 */
#include "world/movement_input.h"

#include <chrono>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "common/net_helpers.h"
#include "engine/app/app.h"
#include "world/camera_offset.h"

namespace client {
namespace {

using engine::KeyCode;
using game::ClientMessage;

// One over the square root of two, the size of each component of a unit vector pointing
// diagonally.
constexpr float H = 0.70710677f;

engine::ButtonInput<KeyCode> holding(const std::vector<KeyCode>& keys) {
    engine::ButtonInput<KeyCode> input;
    for (const KeyCode k : keys) input.press(k);
    return input;
}

TEST(MovementInput, held_keys_give_a_unit_direction_relative_to_the_camera) {
    struct Case {
        const char* name;
        std::vector<KeyCode> held;
        glm::vec3 offset;
        // The x of the direction is world x and its y is world z, so north is (0, -1).
        glm::vec2 want;
    };
    const glm::vec3 standard = DEFAULT_CAM_OFFSET;
    // W points from the camera towards the player, seen from above. W and D add up to (0, -2H),
    // which must be brought back to length 1, or diagonals would be about 1.41 times as fast. An
    // offset straight above has no horizontal part to take a direction from, so its rows pin the
    // fixed choice of north as up.
    const Case cases[] = {
        {"nothing", {}, standard, {0, 0}},
        {"W walks up the screen", {KeyCode::KeyW}, standard, {-H, -H}},
        {"S walks down", {KeyCode::KeyS}, standard, {H, H}},
        {"D walks right", {KeyCode::KeyD}, standard, {H, -H}},
        {"A walks left", {KeyCode::KeyA}, standard, {-H, H}},
        {"a diagonal is no faster", {KeyCode::KeyW, KeyCode::KeyD}, standard, {0, -1}},
        {"arrows do the same", {KeyCode::ArrowUp, KeyCode::ArrowRight}, standard, {0, -1}},
        {"a key and its arrow count once", {KeyCode::KeyW, KeyCode::ArrowUp}, standard, {-H, -H}},
        {"A and D cancel out", {KeyCode::KeyA, KeyCode::KeyD}, standard, {0, 0}},
        {"W and S cancel out", {KeyCode::KeyW, KeyCode::ArrowDown}, standard, {0, 0}},
        {"A and D with W is W", {KeyCode::KeyW, KeyCode::KeyA, KeyCode::KeyD}, standard, {-H, -H}},
        {"other keys do nothing", {KeyCode::KeyQ, KeyCode::Space}, standard, {0, 0}},
        {"a camera to the south walks W north", {KeyCode::KeyW}, {0, 20, 10}, {0, -1}},
        {"straight above, W walks north", {KeyCode::KeyW}, {0, 30, 0}, {0, -1}},
        {"straight above, D walks east", {KeyCode::KeyD}, {0, 30, 0}, {1, 0}},
    };
    for (const Case& c : cases) {
        const glm::vec2 got = move_direction(holding(c.held), c.offset);
        EXPECT_NEAR(got.x, c.want.x, 1e-6f) << c.name;
        EXPECT_NEAR(got.y, c.want.y, 1e-6f) << c.name;
    }
}

// The system alone, with a connection to the scripted server that records what arrives.
struct Walker {
    // Declared before the app so that it is destroyed after it, and the server outlives the
    // client's connection.
    test_server::TestServer server;
    engine::App app;

    Walker() {
        app.init_resource<engine::ButtonInput<KeyCode>>();
        app.init_resource<KeyboardCaptured>();
        app.init_resource<MoveInput>();
        app.init_resource<NetClient>();
        app.add_systems(engine::Schedule::Update, engine::system<movement_input>());
    }
    // Kept out of the constructor so that a test can run frames before there is a connection.
    bool connect() { return testing::connect_to(app.world().resource_mut<NetClient>(), server); }
    void frame(const std::vector<KeyCode>& held, bool captured = false) {
        // The whole input is replaced, so a key is released simply by leaving it out of the next
        // frame.
        app.world().resource_mut<engine::ButtonInput<KeyCode>>() = holding(held);
        app.world().resource_mut<KeyboardCaptured>().value = captured;
        app.update();
    }
    // The moves the server got, once `count` have arrived and a moment more has shown there are no others.
    std::vector<ClientMessage> moves(std::size_t count) {
        const auto moves_now = [&] {
            std::vector<ClientMessage> out;
            for (const ClientMessage& m : server.received()) {
                // Only moves are kept, so other messages the server records do not disturb the
                // comparison.
                if (std::holds_alternative<ClientMessage::Move>(m.value)) out.push_back(m);
            }
            return out;
        };
        test_server::TestServer::wait_until([&] { return moves_now().size() >= count; });
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        // Read again after the pause; the list seen by the wait would lack a surplus move that
        // arrived late.
        return moves_now();
    }
};

ClientMessage move(float x, float y) {
    return ClientMessage::Move{game::Vec2{x, y}};
}

// W alone, exactly as the client works it out (the table above holds it to within a rounding step).
const glm::vec2 W = move_direction(holding({KeyCode::KeyW}), DEFAULT_CAM_OFFSET);

TEST(MovementInput, sends_one_move_per_change_and_one_stop_when_the_keyboard_is_captured) {
    Walker w;
    ASSERT_TRUE(w.connect());
    using K = KeyCode;
    w.frame({});                        // standing: nothing
    w.frame({K::KeyW});                 // W
    w.frame({K::KeyW});                 // held: nothing more
    w.frame({K::KeyW, K::KeyD});        // the diagonal
    w.frame({K::KeyA, K::KeyD});        // cancelled out: a stop
    w.frame({K::KeyA, K::KeyD});        // nothing
    w.frame({});                        // still standing: nothing
    w.frame({K::KeyW});                 // W
    w.frame({K::KeyW}, true);           // chat opens: one stop
    w.frame({K::KeyW, K::KeyD}, true);  // typing: nothing
    w.frame({}, true);                  // nothing
    w.frame({K::KeyW});                 // chat closed with W held: W again
    w.frame({});                        // released: a stop
    w.frame({K::KeyS}, true);           // captured while standing: nothing
    // Fourteen frames yield seven moves. The keyboard being captured counts as holding nothing, so
    // it sends a stop only if the player was walking.
    EXPECT_EQ(w.moves(7), (std::vector<ClientMessage>{move(W.x, W.y), move(0, -1), move(0, 0), move(W.x, W.y),
                                                      move(0, 0), move(W.x, W.y), move(0, 0)}));
    EXPECT_EQ(w.app.world().resource<MoveInput>().direction, glm::vec2(0.0f));
}

TEST(MovementInput, a_direction_sent_without_a_connection_counts_as_sent) {
    Walker w;
    w.frame({KeyCode::KeyW});
    // The direction is stored although there was no server to receive it.
    EXPECT_EQ(w.app.world().resource<MoveInput>().direction, W);
    ASSERT_TRUE(w.connect());
    w.frame({KeyCode::KeyW});
    w.frame({});
    // Holding W after connecting is no change, so only the stop arrives. Had the earlier W been
    // kept for later, it would come first in this list.
    EXPECT_EQ(w.moves(1), std::vector<ClientMessage>{move(0, 0)});
}

}  // namespace
}  // namespace client
