// Runs the real client program under the test display against the scripted server.
#include <sys/wait.h>

#include <algorithm>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "common/gallery.h"
#include "common/pixels.h"
#include "common/temp_dir.h"
#include "engine/assets/image_loader.h"
#include "engine/render/camera.h"
#include "engine/transform/transform.h"
#include "map/island_map.h"
#include "proto/client_message.h"
#include "scenario.h"
#include "test_server.h"
#include "world/camera_offset.h"
#include "world/game_camera.h"

namespace client {
namespace {

namespace fs = std::filesystem;
using game::ClientMessage;
using test_server::TestServer;
using ::testing::HasSubstr;

struct RunResult {
    int exit_code = -1;
    std::string output;
};

// A private copy of the program, so that its log folder ("logs" beside it) is this test's own, with the built
// asset pack beside it.
struct ClientCopy {
    testing::TempDir dir;
    fs::path exe = dir / "vezezodovad";

    ClientCopy() {
        fs::copy_file(VO_CLIENT_EXE, exe);
        fs::create_directory_symlink(VO_ASSET_DIR, dir / "assets");
    }

    RunResult run(const std::string& env) {
        const std::string cmd = "cd '" + dir.path.string() + "' && env LIBGL_ALWAYS_SOFTWARE=1 " + env +
                                " timeout 120 ./vezezodovad > run.out 2>&1";
        const int status = std::system(cmd.c_str());
        return RunResult{WIFEXITED(status) ? WEXITSTATUS(status) : -1, testing::read_file(dir / "run.out")};
    }

    std::string log_file() const {
        for (const auto& e : fs::directory_iterator(dir / "logs")) return testing::read_file(e.path());
        return {};
    }
};

template <game::TileKind Kind>
bool tile_is(int32_t x, int32_t z) {
    return game::tile_kind(x, z) == Kind;
}

// Where the scripted server's actors go during the first seconds in the world.
std::vector<game::Vec2> actor_spots() {
    test_server::Conversation talk;
    talk.account = "ann";
    talk.character = "Prof";
    std::vector<game::Vec2> spots;
    for (talk.ticks = 0; talk.ticks < 80; ++talk.ticks) {
        const game::WorldSnapshot w = test_server::world_snapshot(talk, false);
        for (const auto& [key, c] : w.characters) spots.push_back(c.position);
        for (const auto& [id, m] : w.mobs) spots.push_back(m.position);
        for (const auto& [id, n] : w.npcs) spots.push_back(n.position);
        for (const auto& [id, c] : w.corpses) spots.push_back(c.position);
    }
    return spots;
}

// The screenshot of the world as the follow camera sees it behind the player who just arrived in town.
struct WorldShot {
    engine::Image image;
    testing::ScreenPicture picture;
    std::vector<game::Vec2> actors = actor_spots();

    explicit WorldShot(const fs::path& file) {
        const std::string bytes = testing::read_file(file);
        std::string error;
        EXPECT_TRUE(engine::decode_image({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()},
                                         image, error))
            << error;
        const game::Vec2 town = test_server::TOWN;
        const engine::Transform camera = follow_transform(
            glm::vec3(town.x, game::ground_height(town.x, town.y), town.y), DEFAULT_CAM_OFFSET, 1.0f);
        picture = {
            image.data,
            {image.width, image.height},
            engine::projection_matrix(engine::PerspectiveProjection{},
                                      static_cast<float>(image.width) / static_cast<float>(image.height)) *
                glm::inverse(camera.compute_matrix())};
    }

    // The share of the tiles seen in town and around it, of the kinds asked for and far from props, houses,
    // the chest and the fire, whose pixel the colour test accepts; and how many were looked at.
    std::pair<double, int> share(bool (*kind_wanted)(int32_t, int32_t), bool (*colour)(testing::Rgb)) const {
        int seen = 0, passed = 0;
        for (int32_t z = 470; z < 540; ++z) {
            for (int32_t x = 130; x < 200; ++x) {
                if (!kind_wanted(x, z) || busy(x, z) || near_actor(x, z)) continue;
                const glm::vec3 at(x + 0.5f, std::max(game::ground_height(x + 0.5f, z + 0.5f), 0.0f),
                                   z + 0.5f);
                const auto pixel = picture.pixel_of(at);
                if (!pixel) continue;
                ++seen;
                passed += colour(picture.at(*pixel)) ? 1 : 0;
            }
        }
        return {seen == 0 ? 0.0 : static_cast<double>(passed) / seen, seen};
    }

    bool near_actor(int32_t x, int32_t z) const {
        // Figures stand up to 2 units tall; the camera looks towards -x and -z, so they hide the tiles on
        // that side of them.
        return std::any_of(actors.begin(), actors.end(), [&](game::Vec2 a) {
            const float dx = static_cast<float>(x) + 0.5f - a.x;
            const float dz = static_cast<float>(z) + 0.5f - a.y;
            return dx > -2.0f && dx < 1.0f && dz > -2.0f && dz < 1.0f;
        });
    }

    // Some pixel of the box around the picture's centre in the warrior's red.
    bool red_at_centre() const {
        const glm::ivec2 centre(static_cast<int>(image.width) / 2, static_cast<int>(image.height) / 2);
        for (int dy = -40; dy <= 40; ++dy) {
            for (int dx = -15; dx <= 15; ++dx) {
                const testing::Rgb c = picture.at(centre + glm::ivec2(dx, dy));
                if (c.r > 120 && c.r > 2 * c.g && c.r > 2 * c.b) return true;
            }
        }
        return false;
    }

    static bool busy(int32_t x, int32_t z) {
        for (int32_t dz = -4; dz <= 4; ++dz) {
            for (int32_t dx = -4; dx <= 4; ++dx) {
                if (game::prop_at(x + dx, z + dz)) return true;
            }
        }
        const bool town_things = std::abs(x - 162) < 3 && std::abs(z - 502) < 3;  // the chest
        const bool plots = z >= 486 && z <= 498 && ((x >= 147 && x <= 154) || (x >= 167 && x <= 178));
        return town_things || plots;
    }
};

TEST(ClientRun, auto_login_screenshot_and_timed_exit) {
    TestServer server;
    ClientCopy client;
    const RunResult run = client.run("QUORVIK_AUTOLOGIN=ann:s3cr3tpass QUORVIK_ADDR=" + server.address() +
                                     " QUORVIK_SCREENSHOT=4 QUORVIK_QUIT_AFTER=7");
    ASSERT_EQ(run.exit_code, 0) << run.output;
    ASSERT_TRUE(fs::exists(client.dir / "shot.png"));
    EXPECT_THAT(server.received(),
                ::testing::ElementsAre(ClientMessage(ClientMessage::CreateAccount{"ann", "s3cr3tpass"}),
                                       ClientMessage(ClientMessage::Login{"ann", "s3cr3tpass"}),
                                       ClientMessage(ClientMessage::ListCharacters{}),
                                       ClientMessage(ClientMessage::CreateCharacter{"Prof", "Warrior"}),
                                       ClientMessage(ClientMessage::SelectCharacter{"Prof"})));

    const std::string log = client.log_file();
    EXPECT_THAT(log, ::testing::StartsWith(
                         "VezezodOvad client build C121S57 starting\nexe_dir: " + client.dir.path.string() +
                         "\nasset_dir: " + (client.dir / "assets").string() + "\nplatform: linux x86_64\n"));
    EXPECT_THAT(
        log,
        HasSubstr("Z  INFO system{name=\"client::auto_connect\"}: client::dev: [dev] auto-connecting to "));
    EXPECT_THAT(log, HasSubstr("[dev] screenshot -> shot.png"));
    EXPECT_THAT(log, ::testing::Not(HasSubstr("s3cr3tpass"))) << "the password never reaches the log";
    EXPECT_THAT(run.output, ::testing::Not(HasSubstr("s3cr3tpass")));
    EXPECT_THAT(log, ::testing::Not(HasSubstr("ERROR"))) << "the whole pack loads";

    // The island as the camera sees it on arrival: the player in the middle, the town's folk around, grass,
    // paths and sea in their colours.
    fs::copy_file(client.dir / "shot.png", testing::gallery_path("world", "island.png"),
                  fs::copy_options::overwrite_existing);
    const WorldShot shot(client.dir / "shot.png");
    EXPECT_GT(shot.picture.colours(), 40u) << "not a uniform picture";
    EXPECT_TRUE(shot.red_at_centre()) << "the warrior stands at the centre";
    const auto [grass, grass_seen] = shot.share(tile_is<game::TileKind::Grass>, testing::greenish);
    const auto [path, path_seen] = shot.share(tile_is<game::TileKind::Path>, testing::brownish);
    const auto [sea, sea_seen] = shot.share(tile_is<game::TileKind::Water>, testing::bluish);
    EXPECT_GT(grass_seen, 20);
    EXPECT_GT(path_seen, 10) << "the town's folk stand on most of the square";
    EXPECT_GT(sea_seen, 20);
    EXPECT_GE(grass, 0.9) << "grass green";
    EXPECT_GE(path, 0.9) << "paths brown";
    EXPECT_GE(sea, 0.9) << "the sea blue";
}

TEST(ClientRun, crash_test_writes_panic_and_backtrace) {
    ClientCopy client;
    const RunResult run = client.run("QUORVIK_CRASH_TEST=");
    EXPECT_NE(run.exit_code, 0);
    EXPECT_THAT(run.output, HasSubstr("crash test"));
    const std::string log = client.log_file();
    EXPECT_THAT(log, ::testing::StartsWith("\n===== PANIC =====\npanicked at "));
    EXPECT_THAT(log, HasSubstr(":\ncrash test\n===== BACKTRACE =====\n"));
    EXPECT_THAT(log, HasSubstr("in main"));
    EXPECT_THAT(log, ::testing::Not(HasSubstr("starting"))) << "nothing after the log file exists";
}

TEST(ClientRun, profile_reports_go_to_profile_txt) {
    ClientCopy client;
    // At 5 frames a second the limiter sleeps longer than drawing the screens takes, even in a sanitized
    // software build.
    testing::write_file(client.dir / "options.json",
                        "{\n  \"fullscreen\": false,\n  \"vsync\": false,\n  \"frame_limit\": 5,\n"
                        "  \"remember_name\": false,\n  \"saved_name\": \"\"\n}");
    const RunResult run = client.run("QUORVIK_PROFILE= QUORVIK_QUIT_AFTER=2.5");
    ASSERT_EQ(run.exit_code, 0) << run.output;
    const std::string report = testing::read_file(client.dir / "profile.txt");
    EXPECT_THAT(report,
                ::testing::MatchesRegex("\\[profile\\] [0-9]+ fps [0-9]+\\.[0-9][0-9] ms \\| ents [0-9]+ cam "
                                        "[0-9]+ pl [0-9]+ dl [0-9]+ mesh [0-9]+ vis [0-9]+ text [0-9]+ "
                                        "uinode [0-9]+ anim [0-9]+\n(.|\n)*"));
    EXPECT_THAT(report, HasSubstr(" ms total "));
    EXPECT_THAT(report, HasSubstr("x frame_limiter\n")) << "it sleeps, so it leads the systems";
    EXPECT_LE(std::count(report.begin(), report.end(), '\n'), 1 + 8 + 15) << "one report in 2.5 seconds";
    EXPECT_THAT(client.log_file(), HasSubstr("client::dev: [profile] "));
}

}  // namespace
}  // namespace client
