#include "app/env.h"

#include <cstdlib>

#include "app/utf8.h"

namespace client {

std::optional<std::string> env_var(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || !is_valid_utf8(value)) return std::nullopt;
    return std::string(value);
}

}  // namespace client
