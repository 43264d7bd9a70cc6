#pragma once

#include <optional>
#include <string>

namespace client {

// The value of an environment variable, counted as set only when it is valid UTF-8 (empty included).
std::optional<std::string> env_var(const char* name);
inline bool env_set(const char* name) {
    return env_var(name).has_value();
}

}  // namespace client
