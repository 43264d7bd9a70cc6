#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace client {

// The player's settings, kept in "options.json" in the working folder.
struct Options {
    bool fullscreen = false;
    bool vsync = false;
    uint32_t frame_limit = 240;
    bool remember_name = false;
    std::string saved_name;

    bool operator==(const Options&) const = default;

    // Never fails: anything wrong with the file gives the defaults; the file is never created here.
    static Options load();
    static Options load_from(const std::filesystem::path& path);
    // Failures are ignored; the values stay in effect for the run either way.
    void save() const;
    void save_to(const std::filesystem::path& path) const;
};

inline constexpr const char* OPTIONS_FILE = "options.json";

// Parses the file's text; any deviation from the format gives the defaults.
Options parse_options(std::string_view text);
// The exact indented form written to the file (no trailing line feed).
std::string format_options(const Options& options);

}  // namespace client
