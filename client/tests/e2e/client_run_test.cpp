// Runs the real client program under the test display against the scripted server.
#include <sys/wait.h>

#include <algorithm>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "common/temp_dir.h"
#include "proto/client_message.h"
#include "test_server.h"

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

// A private copy of the program, so that its log folder ("logs" beside it) is this test's own.
struct ClientCopy {
    testing::TempDir dir;
    fs::path exe = dir / "vezezodovad";

    ClientCopy() { fs::copy_file(VO_CLIENT_EXE, exe); }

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

TEST(ClientRun, auto_login_screenshot_and_timed_exit) {
    TestServer server;
    ClientCopy client;
    const RunResult run = client.run("QUORVIK_AUTOLOGIN=ann:s3cr3tpass QUORVIK_ADDR=" + server.address() +
                                     " QUORVIK_SCREENSHOT=1 QUORVIK_QUIT_AFTER=3");
    ASSERT_EQ(run.exit_code, 0) << run.output;
    EXPECT_TRUE(fs::exists(client.dir / "shot.png"));
    EXPECT_THAT(server.received(),
                ::testing::ElementsAre(ClientMessage(ClientMessage::CreateAccount{"ann", "s3cr3tpass"}),
                                       ClientMessage(ClientMessage::Login{"ann", "s3cr3tpass"}),
                                       ClientMessage(ClientMessage::ListCharacters{}),
                                       ClientMessage(ClientMessage::CreateCharacter{"Prof", "Warrior"}),
                                       ClientMessage(ClientMessage::SelectCharacter{"Prof"})));

    const std::string log = client.log_file();
    EXPECT_THAT(log, ::testing::StartsWith(
                         "VezezodOvad client build C121S57 starting\nexe_dir: " + client.dir.path.string() +
                         "\nasset_dir: assets\nplatform: linux x86_64\n"));
    EXPECT_THAT(
        log,
        HasSubstr("Z  INFO system{name=\"client::auto_connect\"}: client::dev: [dev] auto-connecting to "));
    EXPECT_THAT(log, HasSubstr("[dev] screenshot -> shot.png"));
    EXPECT_THAT(log, ::testing::Not(HasSubstr("s3cr3tpass"))) << "the password never reaches the log";
    EXPECT_THAT(run.output, ::testing::Not(HasSubstr("s3cr3tpass")));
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
    // At 30 frames a second the limiter sleeps longer than drawing the screens takes, even in software.
    testing::write_file(client.dir / "options.json",
                        "{\n  \"fullscreen\": false,\n  \"vsync\": false,\n  \"frame_limit\": 30,\n"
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
