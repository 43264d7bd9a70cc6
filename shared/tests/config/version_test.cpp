/*
 * Checks that build_num strips a leading "0.0." and returns other text whole: "0.0.37" gives "37",
 * while "0.0" lacks the last dot and stays.
 */
#include "config/version.h"

#include <gtest/gtest.h>

namespace game {
namespace {

TEST(BuildNum, DropsOnlyALeadingZeroZeroPrefix) {
    struct Case {
        const char* version;
        const char* build;
    };
    const Case cases[] = {
        {"0.0.37", "37"}, {"0.0.", ""},         {"0.19.0", "0.19.0"}, {"0.0", "0.0"},
        {"", ""},         {"1.0.0.", "1.0.0."}, {"x0.0.5", "x0.0.5"},
    };
    for (const Case& c : cases) EXPECT_EQ(build_num(c.version), c.build) << c.version;
}

TEST(BuildNum, SharedVersionGivesTheBuildNumberOfTheTag) {
    // Tied to SHARED_VERSION: a new version there needs the new number here.
    EXPECT_EQ(build_num(SHARED_VERSION), "57");
}

}  // namespace
}  // namespace game
