#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "proto/server_message.h"

namespace client {

// Cuts every complete frame from the front of `buf` and decodes it into `batch`. Gives the error text
// ("frame length over cap" or "undecodable frame (N B): ...") at the first bad frame, which stays in buf.
std::optional<std::string> cut_frames(std::vector<uint8_t>& buf, std::vector<game::ServerMessage>& batch);

}  // namespace client
