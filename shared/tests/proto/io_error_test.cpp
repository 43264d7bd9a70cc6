/*
 * Checks that a frame error carries the invalid-data kind and passes its text through unchanged.
 */
#include "proto/io_error.h"

#include <gtest/gtest.h>

namespace game {
namespace {

TEST(FrameErr, IsInvalidDataWithTheExactText) {
    IoError error = frame_err("frame length over cap");
    EXPECT_EQ(error.kind, IoErrorKind::InvalidData);
    EXPECT_EQ(error.message, "frame length over cap");
}

}  // namespace
}  // namespace game
