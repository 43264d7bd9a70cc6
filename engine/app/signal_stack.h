#pragma once
// An alternate signal stack for the calling thread while the object lives: a fatal-signal handler then
// still runs after the thread overflowed its own stack. Every thread the program starts makes one first.
//
//   std::thread([] { const engine::SignalStack signal_stack; work(); });
#include <cstddef>

#include <signal.h>

namespace engine {

class SignalStack {
  public:
    SignalStack();
    ~SignalStack();
    SignalStack(const SignalStack&) = delete;
    SignalStack& operator=(const SignalStack&) = delete;

    // Usable bytes, below which lies a guard page.
    static constexpr std::size_t SIZE = 256 * 1024;

  private:
    void* mapping_ = nullptr;
    stack_t previous_{};
};

}  // namespace engine
