// Function names from the running program's symbol table, through libdw.
#include <cxxabi.h>
#include <elfutils/libdwfl.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>
#include <unordered_map>

#include "engine/ecs/system.h"

namespace engine {

namespace {

// "client::sync_entities(engine::Commands&, ...)" -> "client::sync_entities". The parameter list is the
// balanced group at the end; scanning from the back keeps "(anonymous namespace)" in the name.
std::string strip_parameters(std::string name) {
    // A name that does not end in ')' comes back whole, as a plain C symbol does.
    if (name.empty() || name.back() != ')') return name;
    int depth = 0;
    for (std::size_t i = name.size(); i-- > 0;) {
        if (name[i] == ')') ++depth;
        // For "f(void (*)(int))" the depth goes 1, 2, 1, 2, 1, 0 from the back, so the cut falls
        // right after "f".
        if (name[i] == '(' && --depth == 0) {
            name.resize(i);
            break;
        }
    }
    return name;
}

std::string lookup(SystemId address) {
    // Static because the libdwfl session keeps a pointer to this table for as long as it lives.
    static const Dwfl_Callbacks callbacks{dwfl_linux_proc_find_elf, dwfl_standard_find_debuginfo, nullptr,
                                          nullptr};
    // Set up once, on the first lookup. If that fails the handle stays null, and every later
    // address gets the hexadecimal form.
    static Dwfl* dwfl = [] {
        Dwfl* d = dwfl_begin(&callbacks);
        if (d != nullptr &&
            (dwfl_linux_proc_report(d, getpid()) != 0 || dwfl_report_end(d, nullptr, nullptr) != 0)) {
            dwfl_end(d);
            d = nullptr;
        }
        return d;
    }();
    const char* symbol = nullptr;
    if (dwfl != nullptr) {
        if (Dwfl_Module* module = dwfl_addrmodule(dwfl, address))
            symbol = dwfl_module_addrname(module, address);
    }
    if (symbol == nullptr) return fmt::format("system@{:#x}", address);
    int status = 0;
    char* demangled = abi::__cxa_demangle(symbol, nullptr, nullptr, &status);
    // A symbol that is not a mangled C++ name gives a nonzero status and is used raw.
    std::string name = (status == 0 && demangled != nullptr) ? demangled : symbol;
    std::free(demangled);
    return strip_parameters(std::move(name));
}

}  // namespace

std::string function_name(SystemId address) {
    static std::mutex mutex;
    static std::unordered_map<SystemId, std::string> cache;
    // Held across the lookup too, since the libdwfl handle is shared; the returned string is
    // copied before the lock is released.
    const std::lock_guard lock(mutex);
    auto it = cache.find(address);
    if (it == cache.end()) it = cache.emplace(address, lookup(address)).first;
    return it->second;
}

}  // namespace engine
