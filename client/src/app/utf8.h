#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace client {

bool is_valid_utf8(std::string_view text);
// Number of code points of valid UTF-8 text.
size_t utf8_length(std::string_view text);
// Invalid sequences become U+FFFD, so paths and names can always be shown.
std::string to_valid_utf8(std::string_view text);

}  // namespace client
