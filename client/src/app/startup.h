#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace client {

inline constexpr std::string_view CLIENT_VERSION = "0.0.121";

// The first candidate holding an entry named "models": <exe>/assets, <exe>/../../client/assets,
// client/assets, assets; "assets" when none does.
std::filesystem::path find_asset_folder(const std::filesystem::path& exe_folder);

// "C" + client build number + "S" + shared build number, e.g. C121S57.
std::string build_tag();

// The operating system and processor this build is for, e.g. "linux", "x86_64".
std::string_view build_os();
std::string_view build_arch();

// The four banner lines, joined by line feeds.
std::string banner_text(std::string_view tag, const std::filesystem::path& exe_folder,
                        const std::filesystem::path& asset_folder);

std::string window_title(std::string_view tag);

}  // namespace client
