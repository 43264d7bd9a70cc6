#include "engine/app/signal_stack.h"

#include <sys/mman.h>
#include <unistd.h>

namespace engine {
namespace {

std::size_t page_size() {
    return static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
}

}  // namespace

SignalStack::SignalStack() {
    // Untouched pages cost nothing, and the guard page turns an overflow of the handler itself into a
    // fault rather than silent damage to whatever lies below.
    void* mapping = ::mmap(nullptr, SIZE + page_size(), PROT_READ | PROT_WRITE,
                           MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
    if (mapping == MAP_FAILED) return;
    ::mprotect(mapping, page_size(), PROT_NONE);
    stack_t stack{};
    stack.ss_sp = static_cast<char*>(mapping) + page_size();
    stack.ss_size = SIZE;
    if (::sigaltstack(&stack, &previous_) != 0) {
        ::munmap(mapping, SIZE + page_size());
        return;
    }
    mapping_ = mapping;
}

SignalStack::~SignalStack() {
    if (mapping_ == nullptr) return;
    // Give back whatever the thread had before: none, or a sanitizer's own stack.
    ::sigaltstack(&previous_, nullptr);
    ::munmap(mapping_, SIZE + page_size());
}

}  // namespace engine
