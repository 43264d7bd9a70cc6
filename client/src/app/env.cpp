/*
 * Looks a variable up in the process environment and returns its text as an owned copy, which
 * later changes to the environment cannot touch.
 */
#include "app/env.h"

#include <cstdlib>

#include "utf8/utf8.h"

namespace client {

std::optional<std::string> env_var(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || !utf8::is_valid(value)) return std::nullopt;
    return std::string(value);
}

}  // namespace client
