/*
 * Shortens version texts by cutting one leading "0.0.", so "0.19.0" stays whole.
 */
#include "config/version.h"

namespace game {

std::string build_num(std::string_view version) {
    constexpr std::string_view prefix = "0.0.";
    if (version.starts_with(prefix)) version.remove_prefix(prefix.size());
    return std::string(version);
}

}  // namespace game
