#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace engine {

enum class RenderPass : std::uint8_t { Shadow, Opaque, Transparent };
inline constexpr std::size_t kRenderPassCount = 3;
inline constexpr std::array<std::string_view, kRenderPassCount> kRenderPassNames{"shadow", "opaque",
                                                                                 "transparent"};

// CPU and GPU time of each pass, summed over the views of a frame. GPU times come from timer queries
// read a frame later without waiting; they stay empty while timing is off or results are pending.
struct PassTimings {
    bool gpu_enabled = false;
    std::array<double, kRenderPassCount> cpu_us{};  // the last frame
    // The frame before the last, when its results had arrived at the start of the last frame.
    std::array<std::optional<double>, kRenderPassCount> gpu_us{};

    // Query objects of the two frames in flight.
    struct FrameQueries {
        std::vector<std::uint32_t> names;
        std::vector<RenderPass> passes;
        std::size_t used = 0;
    };
    std::array<FrameQueries, 2> frames;
    std::size_t current = 0;
};

// Starts a frame: takes the GPU results of the frame before, then reuses its queries.
void begin_timed_frame(PassTimings& timings);

struct PassTimer {
    RenderPass pass;
    std::chrono::steady_clock::time_point start;
    bool gpu = false;
};
PassTimer begin_pass(PassTimings& timings, RenderPass pass);
void end_pass(PassTimings& timings, const PassTimer& timer);

void destroy_pass_queries(PassTimings& timings);

}  // namespace engine
