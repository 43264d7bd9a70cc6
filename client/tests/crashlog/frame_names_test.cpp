#include "crashlog/frame_names.h"

#include <fcntl.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "common/temp_dir.h"

namespace client::crashlog {
namespace {

using ::testing::ContainsRegex;
using ::testing::HasSubstr;

// Kept out of line so that the function has a body of its own for its name and line to be found.
[[gnu::noinline]] int a_function_to_find(int x) {
    return x * 3 + 1;
}

TEST(FrameNames, frames_are_named_from_the_process_files_or_shown_as_addresses) {
    testing::TempDir dir;
    const auto path = dir / "names.txt";
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // One byte past the start is an address inside the function, not its entry; 0x10 belongs to no
    // function.
    const std::uintptr_t addresses[] = {reinterpret_cast<std::uintptr_t>(&a_function_to_find) + 1, 0x10};
    write_frame_names(::getpid(), addresses, fd);
    ::close(fd);
    const std::string text = testing::read_file(path);
    EXPECT_THAT(
        text, ContainsRegex("^#0 +0x[0-9a-f]{16} in client::crashlog::\\(anonymous "
                            "namespace\\)::a_function_to_find\\(int\\) at .*frame_names_test.cpp:[0-9]+\n"));
    EXPECT_THAT(text, HasSubstr("\n#1   0x0000000000000010 in ??\n"));
    EXPECT_EQ(a_function_to_find(1), 4);
}

}  // namespace
}  // namespace client::crashlog
