#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// A linked program, or the compiler's/linker's log when building failed.
struct ProgramBuild {
    std::uint32_t program = 0;  // 0 on failure
    std::string error;
};

// Needs a current GL context.
ProgramBuild build_program(std::string_view vertex_source, std::string_view fragment_source);
void destroy_program(std::uint32_t program);

}  // namespace engine
