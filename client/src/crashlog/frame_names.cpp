#include "crashlog/frame_names.h"

#include <cxxabi.h>
#include <elfutils/libdwfl.h>

#include <cstdlib>
#include <memory>
#include <string>

#include <fmt/format.h>

#include "crashlog/log_file.h"

namespace client::crashlog {
namespace {

std::string demangle(const char* symbol) {
    int status = 0;
    const std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(symbol, nullptr, nullptr, &status), &std::free);
    // A name that is not mangled, such as main, makes the demangler fail and is kept as it is.
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(symbol);
}

// The modules of process `pid` as its memory map shows them, with their symbols and debug data.
std::unique_ptr<Dwfl, decltype(&dwfl_end)> open_process(pid_t pid) {
    static const Dwfl_Callbacks callbacks{dwfl_linux_proc_find_elf, dwfl_standard_find_debuginfo, nullptr,
                                          nullptr};
    std::unique_ptr<Dwfl, decltype(&dwfl_end)> dwfl(dwfl_begin(&callbacks), &dwfl_end);
    // If either report step fails the session is dropped, so describe_address gets a completed
    // module list or null.
    if (dwfl &&
        (dwfl_linux_proc_report(dwfl.get(), pid) != 0 || dwfl_report_end(dwfl.get(), nullptr, nullptr) != 0))
        dwfl.reset();
    return dwfl;
}

std::string describe_address(Dwfl* dwfl, std::uintptr_t address) {
    Dwfl_Module* module = dwfl != nullptr ? dwfl_addrmodule(dwfl, address) : nullptr;
    if (module == nullptr) return "??";
    const char* symbol = dwfl_module_addrname(module, address);
    std::string text = symbol != nullptr ? demangle(symbol) : "??";
    int line = 0;
    const char* file = nullptr;
    if (Dwfl_Line* found = dwfl_module_getsrc(module, address))
        file = dwfl_lineinfo(found, nullptr, &line, nullptr, nullptr, nullptr);
    if (file != nullptr) return fmt::format("{} at {}:{}", text, file, line);
    // Without a source line the place is given relative to the module: address 0x401234 in a
    // module starting at 0x400000 prints as +0x1234.
    Dwarf_Addr start = 0;
    const char* module_name =
        dwfl_module_info(module, nullptr, &start, nullptr, nullptr, nullptr, nullptr, nullptr);
    return fmt::format("{} in {}+{:#x}", text, module_name != nullptr ? module_name : "??", address - start);
}

}  // namespace

void write_frame_names(pid_t pid, std::span<const std::uintptr_t> addresses, int fd) {
    const auto dwfl = open_process(pid);
    std::string text;
    for (std::size_t i = 0; i < addresses.size(); ++i)
        text += fmt::format("#{:<3} {:#018x} in {}\n", i, addresses[i],
                            describe_address(dwfl.get(), addresses[i]));
    write_all(fd, text);
}

}  // namespace client::crashlog
