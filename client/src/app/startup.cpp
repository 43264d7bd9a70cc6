/*
 * Works out what the client says about itself at start: where its assets lie, which build it is
 * and what platform it was compiled for. The banner and title are formatted from values passed in,
 * so the tag and folders have to be found first.
 */
#include "app/startup.h"

#include <fmt/format.h>

#include "config/version.h"
#include "utf8/utf8.h"

namespace client {

namespace fs = std::filesystem;

fs::path find_asset_folder(const fs::path& exe_folder) {
    // The last two candidates are relative, so they depend on the working directory the program
    // was started in.
    const fs::path candidates[] = {exe_folder / "assets", exe_folder / "../../client/assets", "client/assets",
                                   "assets"};
    for (const auto& candidate : candidates) {
        // With an error code a failed lookup does not throw and the search moves on. The link
        // itself is examined, so a symbolic link named "models" counts even when its target is
        // gone.
        std::error_code ec;
        // Only existence counts: a file named "models" does as well as a folder.
        if (fs::exists(fs::symlink_status(candidate / "models", ec))) return candidate;
    }
    return "assets";
}

std::string build_tag() {
    return fmt::format("C{}S{}", game::build_num(CLIENT_VERSION), game::build_num(game::SHARED_VERSION));
}

std::string_view build_os() {
#if defined(_WIN32)
    return "windows";
#elif defined(__APPLE__)
    return "macos";
#elif defined(__linux__)
    return "linux";
#else
    return "unknown";
#endif
}

// Chosen by the preprocessor: an x86_64 build run under emulation on another processor still
// reports x86_64.
std::string_view build_arch() {
#if defined(__x86_64__) || defined(_M_X64)
    return "x86_64";
#elif defined(__aarch64__)
    return "aarch64";
#elif defined(__i386__)
    return "x86";
#else
    return "unknown";
#endif
}

std::string banner_text(std::string_view tag, const fs::path& exe_folder, const fs::path& asset_folder) {
    return fmt::format("VezezodOvad client build {} starting\nexe_dir: {}\nasset_dir: {}\nplatform: {} {}",
                       tag, utf8::to_valid(exe_folder.native()), utf8::to_valid(asset_folder.native()),
                       build_os(), build_arch());
}

std::string window_title(std::string_view tag) {
    return fmt::format("VezezodOvad ({})", tag);
}

}  // namespace client
