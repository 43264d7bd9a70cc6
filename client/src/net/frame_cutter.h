#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "proto/server_message.h"

namespace client {

// What cutting may still take in: frames, and memory of the decoded messages.
struct CutBudget {
    size_t frames = std::numeric_limits<size_t>::max();
    size_t memory = std::numeric_limits<size_t>::max();

    bool spent() const { return frames == 0 || memory == 0; }
};

// Cuts complete frames from the front of `buf` and decodes them into `batch` until the budget is spent; the
// frames after that stay in buf. Gives the error text ("frame length over cap" or "undecodable frame (N B):
// ...") at the first bad frame, which stays in buf.
std::optional<std::string> cut_frames(std::vector<uint8_t>& buf, std::vector<game::ServerMessage>& batch,
                                      CutBudget& budget);

}  // namespace client
