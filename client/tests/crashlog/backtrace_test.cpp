/*
 * Checks that a backtrace taken in the running process starts at frame 0 and names the function
 * that asked for it.
 */
#include "crashlog/backtrace.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace client::crashlog {
namespace {

using ::testing::HasSubstr;

TEST(Backtrace, a_capture_names_the_calling_functions) {
    char storage[64 * 1024];
    FixedText text(storage);
    append_backtrace(text);
    EXPECT_THAT(std::string(text.view()), HasSubstr("a_capture_names_the_calling_functions"));
    EXPECT_THAT(std::string(text.view()), ::testing::StartsWith("#0 "));
}

}  // namespace
}  // namespace client::crashlog
