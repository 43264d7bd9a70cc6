/*
 * Gives a test its own scratch folder for the length of a scope, and helpers that write and read
 * whole files byte for byte.
 */
#pragma once

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <string_view>

namespace client::testing {

// A fresh folder under the system's temporary folder, removed with everything in it at the end of a test.
struct TempDir {
    std::filesystem::path path;

    TempDir() {
        std::random_device rd;
        // The process id keeps test programs that run at once apart, the random number several
        // folders within one process.
        path = std::filesystem::temp_directory_path() /
               ("vo_client_test_" + std::to_string(::getpid()) + "_" + std::to_string(rd()));
        std::filesystem::create_directories(path);
    }
    ~TempDir() {
        std::error_code ec;
        // A test may have taken the owner's rights to the folder away, which would stop the
        // removal. The error code keeps both calls from throwing out of the destructor.
        std::filesystem::permissions(path, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    std::filesystem::path operator/(std::string_view name) const { return path / name; }
};

inline void write_file(const std::filesystem::path& p, std::string_view text) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << text;
}

inline std::string read_file(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace client::testing
