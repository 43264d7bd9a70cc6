#pragma once

#include <cstddef>
#include <vector>

#include "proto/records.h"

namespace client {

inline constexpr size_t CHAT_LIMIT = 100;

// The lines the chat box shows, oldest first.
struct ChatLog {
    std::vector<game::ChatEntry> lines;
};

// Private and "[SERVER]" lines, kept so that they survive a full snapshot's chat list.
struct ChatExtras {
    std::vector<game::ChatEntry> lines;
};

// The chat view sticks to its newest line.
struct ChatPinned {
    bool value = true;
};

// Removes the oldest lines until at most `limit` remain.
inline void trim_to_newest(std::vector<game::ChatEntry>& lines, size_t limit = CHAT_LIMIT) {
    if (lines.size() > limit) lines.erase(lines.begin(), lines.end() - static_cast<std::ptrdiff_t>(limit));
}

}  // namespace client
