/*
 * Times render passes on the CPU with a steady clock and, when enabled, on the GPU with timer
 * queries in two alternating sets. begin_timed_frame opens a frame, then begin_pass and end_pass
 * bracket each pass; GPU-timed passes must not nest, as GL runs one GL_TIME_ELAPSED query at a
 * time.
 */
#include "engine/render/pass_timing.h"

#include <epoxy/gl.h>

namespace engine {

void begin_timed_frame(PassTimings& timings) {
    timings.cpu_us = {};
    timings.gpu_us = {};
    // The set chosen here was last filled two calls ago, which gives the GPU a frame to finish it.
    timings.current = 1 - timings.current;
    PassTimings::FrameQueries& older = timings.frames[timings.current];
    if (older.used > 0) {
        GLint available = 0;
        glGetQueryObjectiv(older.names[older.used - 1], GL_QUERY_RESULT_AVAILABLE, &available);
        // Results arrive in order, so the last one being ready means all are; otherwise drop this sample.
        if (available) {
            // A pass may have several queries: 300000 ns and 200000 ns add up to 500 us.
            std::array<double, kRenderPassCount> sums{};
            for (std::size_t i = 0; i < older.used; ++i) {
                GLuint64 ns = 0;
                glGetQueryObjectui64v(older.names[i], GL_QUERY_RESULT, &ns);
                sums[static_cast<std::size_t>(older.passes[i])] += static_cast<double>(ns) / 1000.0;
            }
            for (std::size_t p = 0; p < kRenderPassCount; ++p) timings.gpu_us[p] = sums[p];
        }
    }
    // The names stay, so begin_pass reuses the query objects.
    older.used = 0;
    older.passes.clear();
}

PassTimer begin_pass(PassTimings& timings, RenderPass pass) {
    // The timer remembers whether a query was started, so end_pass matches it even if gpu_enabled
    // changes in between.
    PassTimer timer{pass, std::chrono::steady_clock::now(), timings.gpu_enabled};
    if (timer.gpu) {
        PassTimings::FrameQueries& q = timings.frames[timings.current];
        if (q.used == q.names.size()) {
            GLuint name = 0;
            glGenQueries(1, &name);
            q.names.push_back(name);
        }
        glBeginQuery(GL_TIME_ELAPSED, q.names[q.used]);
        q.passes.push_back(pass);
        ++q.used;
    }
    return timer;
}

void end_pass(PassTimings& timings, const PassTimer& timer) {
    if (timer.gpu) glEndQuery(GL_TIME_ELAPSED);
    const std::chrono::duration<double, std::micro> spent = std::chrono::steady_clock::now() - timer.start;
    timings.cpu_us[static_cast<std::size_t>(timer.pass)] += spent.count();
}

void destroy_pass_queries(PassTimings& timings) {
    for (PassTimings::FrameQueries& q : timings.frames) {
        if (!q.names.empty()) glDeleteQueries(static_cast<GLsizei>(q.names.size()), q.names.data());
        q = {};
    }
}

}  // namespace engine
