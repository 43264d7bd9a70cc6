// The real client app in a hidden window against a hostile test server, driven by random mouse and keyboard
// input through every screen, the world and its windows. Nothing may crash, no frame may take a second,
// memory may not keep growing, and every malformed frame must end the connection with its own text.
//
// VO_SOAK_SECONDS sets how long it runs (default 60), VO_SOAK_SEED the seed of the server's stream and of
// the input (default 1); scripts/soak.sh runs a long one under the sanitizers.
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <random>
#include <span>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
// From the sanitizer runtime; this compiler ships no header for it.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

#include "dev/dev_switches.h"
#include "e2e/window_driver.h"
#include "net/net_client.h"
#include "proto/framing.h"
#include "proto/wire.h"
#include "test_server.h"

namespace client {
namespace {

using Clock = std::chrono::steady_clock;
using testing::WindowedClient;

static_assert(test_server::CLIENT_PAYLOAD_LIMIT == MAX_PAYLOAD);

uint64_t env_number(const char* name, uint64_t fallback) {
    const char* value = std::getenv(name);
    return value && *value ? std::strtoull(value, nullptr, 10) : fallback;
}

// The memory that would show a leak: the live heap under the address sanitizer (whose quarantine and
// shadow would hide it in the resident set), else the resident set.
size_t memory_in_use() {
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    std::ifstream statm("/proc/self/statm");
    size_t pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * static_cast<size_t>(sysconf(_SC_PAGESIZE));
#endif
}

// The status line a client shows after reading `frame`.
std::string disconnect_text(const std::vector<uint8_t>& frame) {
    const size_t len = game::frame_length(std::span(frame).first<game::FRAME_HEADER_SIZE>());
    if (len > MAX_PAYLOAD) return "Disconnected: Protocol error: frame length over cap";
    const auto decoded = game::decode_server_message(std::span(frame).subspan(game::FRAME_HEADER_SIZE));
    const auto* error = std::get_if<game::WireError>(&decoded);
    if (!error) return "(a frame that decodes)";
    return fmt::format("Disconnected: Protocol error: undecodable frame ({} B): {}", len, game::to_text(*error));
}

struct Soak {
    const Clock::duration length = std::chrono::seconds(env_number("VO_SOAK_SECONDS", 60));
    const uint64_t seed = env_number("VO_SOAK_SEED", 1);
    std::mt19937_64 rng{seed};
    test_server::TestServer server{[this] {
        test_server::ServerConfig config;
        config.hostile = test_server::HostileConfig{seed, 80};
        return config;
    }()};
    WindowedClient client;
    const Clock::time_point start = Clock::now();

    // What the frames showed.
    Clock::duration longest_frame{};
    AppState longest_in = AppState::Intro;
    std::vector<std::string> slow_frames;
    std::map<AppState, int> frames_in;
    std::map<AppState, Clock::duration> time_in;
    std::vector<std::string> protocol_errors_shown;
    std::string last_status;
    int entries = 0;
    AppState last_state = AppState::Intro;
    Clock::time_point left_world = Clock::now();
    // Sampled in the world only: its snapshot and models weigh hundreds of megabytes that the screens
    // outside it do not hold, so samples from both would compare where the client stood, not a leak.
    std::vector<size_t> memory_in_world;
    Clock::time_point next_sample = Clock::now();

    Soak() {
        client.on_frame = [this](Clock::duration took) { after_frame(took); };
        std::printf("soak: seed %llu, %lld s\n", static_cast<unsigned long long>(seed),
                    static_cast<long long>(std::chrono::duration_cast<std::chrono::seconds>(length).count()));
    }

    engine::World& world() { return client.world(); }
    double seconds_in() const { return std::chrono::duration<double>(Clock::now() - start).count(); }

    void after_frame(Clock::duration took) {
        const AppState state = client.state();
        ++frames_in[state];
        time_in[state] += took;
        if (took > longest_frame) longest_frame = took, longest_in = state;
        if (took > std::chrono::seconds(1))
            slow_frames.push_back(fmt::format("{:.2f} s in {} at {:.0f} s",
                                              std::chrono::duration<double>(took).count(), to_text(state),
                                              seconds_in()));
        const std::string& status = client.session().status;
        if (status != last_status && status.starts_with("Disconnected: Protocol error"))
            protocol_errors_shown.push_back(status);
        last_status = status;
        if (state == AppState::Game && last_state != AppState::Game) {
            ++entries;
            // From here on only the random input leads out and about; the driver brings it back.
            world().insert_resource(AutoLogin{});
        }
        if (state != AppState::Game && last_state == AppState::Game) left_world = Clock::now();
        last_state = state;
        if (state == AppState::Game && Clock::now() >= next_sample) {
            memory_in_world.push_back(memory_in_use());
            next_sample = Clock::now() + std::chrono::milliseconds(500);
        }
    }

    // --- random input ---
    uint64_t below(uint64_t n) { return std::uniform_int_distribution<uint64_t>(0, n - 1)(rng); }
    bool chance(double p) { return std::bernoulli_distribution(p)(rng); }

    glm::vec2 window_size() {
        int w = 0, h = 0;
        SDL_GetWindowSize(world().resource<engine::Window>().handle, &w, &h);
        return {static_cast<float>(w), static_cast<float>(h)};
    }
    // Quitting would end the run: its button is never clicked.
    bool on_quit(glm::vec2 at) {
        for (auto [e, node] : world().query<engine::Entity, const engine::ui::ComputedNode&,
                                            engine::With<engine::ui::Interaction>>()) {
            if (testing::caption_of(world(), e) != "Quit Game") continue;
            const glm::vec2 d = at - node.position;
            if (d.x >= -2 && d.y >= -2 && d.x <= node.size.x + 2 && d.y <= node.size.y + 2) return true;
        }
        return false;
    }
    glm::vec2 anywhere() {
        const glm::vec2 size = window_size();
        return {static_cast<float>(below(static_cast<uint64_t>(size.x))),
                static_cast<float>(below(static_cast<uint64_t>(size.y)))};
    }
    // The middle, or any point, of a laid-out node that takes the pointer; or anywhere.
    glm::vec2 somewhere() {
        std::vector<std::pair<glm::vec2, glm::vec2>> nodes;
        for (auto [node, interaction] :
             world().query<const engine::ui::ComputedNode&, const engine::ui::Interaction&>()) {
            if (node.size.x >= 1 && node.size.y >= 1) nodes.emplace_back(node.position, node.size);
        }
        if (nodes.empty() || chance(0.2)) return anywhere();
        const auto [position, size] = nodes[below(nodes.size())];
        if (chance(0.7)) return position + size * 0.5f;
        return position + size * glm::vec2(std::uniform_real_distribution<float>(0, 1)(rng),
                                           std::uniform_real_distribution<float>(0, 1)(rng));
    }
    glm::vec2 target() {
        for (int tries = 0; tries < 8; ++tries)
            if (const glm::vec2 at = somewhere(); !on_quit(at)) return at;
        return {4, 4};
    }

    std::string typed_text() {
        static const std::array<const char*, 10> pieces{
            "a", "Zed", " ", "hello world", "Grün", "日本語", "\xF0\x9F\x98\x80", "0123456789", "!@#$%^&*()", "\u2014"};
        return pieces[below(pieces.size())];
    }
    void press(SDL_Keycode key, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.windowID = client.window_id();
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = key;
        e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
        client.push(e);
    }

    void random_action() {
        static const std::array<SDL_Keycode, 22> keys{
            SDLK_ESCAPE, SDLK_RETURN, SDLK_TAB, SDLK_BACKSPACE, SDLK_F1,   SDLK_i,    SDLK_e,    SDLK_1,
            SDLK_2,      SDLK_5,      SDLK_9,   SDLK_SPACE,     SDLK_DELETE, SDLK_HOME, SDLK_END, SDLK_LSHIFT,
            SDLK_w,      SDLK_a,      SDLK_s,   SDLK_d,         SDLK_UP,   SDLK_LEFT};
        static const std::array<SDL_Keycode, 8> walking{SDLK_w,  SDLK_a,    SDLK_s,    SDLK_d,
                                                        SDLK_UP, SDLK_DOWN, SDLK_LEFT, SDLK_RIGHT};
        const uint64_t roll = below(100);
        if (roll < 30) {
            client.click_at(target());
        } else if (roll < 40) {
            client.right_click_at(target());
        } else if (roll < 52) {
            const glm::vec2 from = target(), to = target();
            const bool shift = chance(0.3);
            if (shift) press(SDLK_LSHIFT, true);
            client.drag(from, to);
            if (shift) press(SDLK_LSHIFT, false);
        } else if (roll < 58) {
            client.wheel(target(), static_cast<int>(below(7)) - 3);
        } else if (roll < 75) {
            client.key(keys[below(keys.size())]);
        } else if (roll < 85) {
            for (uint64_t i = 0, n = 1 + below(chance(0.1) ? 120 : 6); i < n; ++i)
                client.key(SDLK_x, typed_text().c_str());
        } else if (roll < 92) {
            const SDL_Keycode key = walking[below(walking.size())];
            press(key, true);
            client.frames(static_cast<int>(1 + below(20)));
            press(key, false);
            client.frame();
        } else {
            client.frames(static_cast<int>(1 + below(5)));
        }
    }

    // Back into the world with a fresh automatic login, from wherever the client stands.
    void enter_again() {
        world().resource_mut<engine::NextState<AppState>>().set(AppState::Intro);
        world().insert_resource(AutoLogin{server.address(), parse_autologin("soak:pw")});
        // Leaving the server screen drops an attempt under way, so the connection starts once out of it.
        client.frame();
        world().resource_mut<NetClient>().connect(server.address());  // a live connection says goodbye first
        client.frame();
    }

    void run() {
        // Between entries into the world, the random input roams the screens for a while.
        auto patience = std::chrono::seconds(4);
        enter_again();
        while (Clock::now() - start < length) {
            ASSERT_FALSE(client.exit) << "the app ended";
            if (client.state() != AppState::Game && Clock::now() - left_world > patience) {
                enter_again();
                left_world = Clock::now();
                patience = std::chrono::seconds(2 + below(10));
            }
            random_action();
        }
    }

    // The malformed frames whose text the client must have shown, in order.
    std::vector<std::string> owed_texts() const {
        std::vector<std::string> texts;
        for (const auto& m : server.malformed_frames())
            if (!m.client_left_first) texts.push_back(disconnect_text(m.bytes));
        return texts;
    }
};

TEST(Soak, hostile_server_and_random_input_through_every_state) {
    Soak soak;
    soak.run();
    // The last malformed frame may still be on its way.
    soak.client.run_until([&] { return soak.owed_texts().size() <= soak.protocol_errors_shown.size(); });
    soak.client.frames(10);

    std::string visited;
    for (const auto& [state, frames] : soak.frames_in)
        visited += fmt::format(" {} {} ({:.0f} s)", to_text(state), frames,
                               std::chrono::duration<double>(soak.time_in[state]).count());
    std::printf("soak: %d entries into the world; frames (time) per state:%s\n", soak.entries, visited.c_str());
    std::printf("soak: longest frame %.3f s (in %s); %zu malformed frames shown\n",
                std::chrono::duration<double>(soak.longest_frame).count(), std::string(to_text(soak.longest_in)).c_str(),
                soak.protocol_errors_shown.size());

    EXPECT_TRUE(soak.slow_frames.empty()) << ::testing::PrintToString(soak.slow_frames);
    EXPECT_EQ(soak.owed_texts(), soak.protocol_errors_shown);
    EXPECT_GE(soak.entries, 2);
    for (AppState s : {AppState::Intro, AppState::JoinServer, AppState::Login, AppState::Characters, AppState::Game})
        EXPECT_GT(soak.frames_in[s], 0) << to_text(s);

    // Memory in the world late in the run against the same stretch early on, once the caches have filled.
    const auto& memory = soak.memory_in_world;
    auto average = [&](double from, double to) {
        const auto first = static_cast<size_t>(from * static_cast<double>(memory.size()));
        const auto last = static_cast<size_t>(to * static_cast<double>(memory.size()));
        double sum = 0;
        for (size_t i = first; i < last; ++i) sum += static_cast<double>(memory[i]);
        return last > first ? sum / static_cast<double>(last - first) : 0.0;
    };
    ASSERT_GE(memory.size(), 8u) << "too little time in the world to judge its memory";
    const double early = average(0.2, 0.35), late = average(0.85, 1.0);
    std::printf("soak: memory in use in the world %.1f MB early, %.1f MB late\n", early / 1e6, late / 1e6);
    EXPECT_LT(late, early * 1.5 + 64e6) << "memory keeps growing";
}

}  // namespace
}  // namespace client
