#pragma once

#include <string>
#include <string_view>

namespace game {

// The protocol version this code speaks; the server's first reply must name the same one.
inline constexpr std::string_view PROTOCOL_VERSION = "0.19.0";

// Version of the shared game code; its build number goes into the client's build tag.
inline constexpr std::string_view SHARED_VERSION = "0.0.57";

// The short build number of a version text: "0.0.37" gives "37"; other texts come back unchanged.
std::string build_num(std::string_view version);

}  // namespace game
