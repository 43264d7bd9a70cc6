#pragma once

#include <string>
#include <string_view>

#include <fmt/format.h>

namespace client {

// The asset path of an item icon, by the icon name of the item's definition.
inline std::string item_icon_path(std::string_view icon) {
    return fmt::format("textures/items/{}.png", icon);
}

}  // namespace client
