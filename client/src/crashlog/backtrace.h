#pragma once
// Backtraces for crash reports. Capturing is safe inside a signal handler; the function names come from
// a fresh run of the program itself, which reads them from the crashed process's files, so the crashed
// process needs no allocator, lock or symbol table of its own for them.

#include "crashlog/fixed_text.h"

namespace client::crashlog {

// Appends a backtrace of the calling thread: frames numbered from the innermost, each with its address
// and, where they are found in time, the function's name and source line.
void append_backtrace(FixedText& out);

// Runs the unwinder once, so that nothing it needs is loaded for the first time inside a handler.
void warm_up_backtrace();

}  // namespace client::crashlog
