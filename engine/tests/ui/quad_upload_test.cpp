#include "engine/ui/quad_upload.h"

#include <gtest/gtest.h>

namespace engine::ui {
namespace {

DrawData quads(std::size_t count, std::uint64_t revision) {
    DrawData data;
    for (std::size_t i = 0; i < count; ++i) {
        UiQuad q;
        q.rect = {static_cast<float>(i), 0, static_cast<float>(i) + 1, 1};
        data.quads.push_back(q);
    }
    data.paint_revision = revision;
    return data;
}

TEST(QuadUpload, uploads_only_what_changed_since_the_last_frame) {
    QuadMirror mirror;
    DrawData data = quads(10, 1);
    QuadUpload first = plan_quad_upload(mirror, data);
    EXPECT_TRUE(first.reallocate);
    EXPECT_EQ(first.count, 10u);

    EXPECT_TRUE(plan_quad_upload(mirror, data).empty()) << "same revision";
    data.paint_revision = 2;
    EXPECT_TRUE(plan_quad_upload(mirror, data).empty()) << "rebuilt, but equal";

    // A label moved: only its quads go up.
    data.quads[4].rect += glm::vec4(3, 0, 3, 0);
    data.quads[6].rect += glm::vec4(3, 0, 3, 0);
    data.paint_revision = 3;
    const QuadUpload moved = plan_quad_upload(mirror, data);
    EXPECT_FALSE(moved.reallocate);
    EXPECT_EQ(moved.first, 4u);
    EXPECT_EQ(moved.count, 3u);

    // Fewer quads: nothing changed within them.
    DrawData shorter = data;
    shorter.quads.resize(8);
    shorter.paint_revision = 4;
    EXPECT_TRUE(plan_quad_upload(mirror, shorter).empty());
    // More quads than the buffer holds: it grows and everything goes up again.
    const QuadUpload grown = plan_quad_upload(mirror, quads(1000, 5));
    EXPECT_TRUE(grown.reallocate);
    EXPECT_EQ(grown.count, 1000u);
    EXPECT_GE(mirror.capacity, 1000u);
}

}  // namespace
}  // namespace engine::ui
