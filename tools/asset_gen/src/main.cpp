/*
 * Passes the folder from the command line to generate_pack and exits with 0 on success, 1 on an
 * exception, 2 on wrong usage.
 */
#include <cstdio>
#include <exception>
#include <filesystem>

#include "families.h"

// Usage: asset_gen <asset folder>
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: asset_gen <asset folder>\n");
        return 2;
    }
    try {
        asset_gen::generate_pack(argv[1]);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "asset_gen: %s\n", error.what());
        return 1;
    }
    return 0;
}
