#pragma once
// The naming side of crash backtraces. It runs in a fresh process started for it, so it may allocate.

#include <cstdint>
#include <span>

#include <sys/types.h>

namespace client::crashlog {

// Writes one line per address of process `pid`: number, address, function name and source line, or the
// file and offset where no source line is found.
void write_frame_names(pid_t pid, std::span<const std::uintptr_t> addresses, int fd);

}  // namespace client::crashlog
