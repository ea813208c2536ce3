// What a user could preload into the application so that none of its own code shows as
// executable by the time the program connects: it renames the dynamic-loader variables
// (as RenameLoaderVariables does), then takes the execute right from its own code by
// jumping into mprotect, which returns straight to the loader. The library stays mapped.

#include <cstdint>
#include <dlfcn.h>
#include <link.h>
#include <sys/mman.h>
#include <unistd.h>

extern char** environ;

namespace {

struct Code {
    std::uintptr_t base = 0;
    std::uintptr_t start = 0;
    std::uintptr_t end = 0;
};

int findOwnCode(dl_phdr_info* info, std::size_t, void* data) {
    auto* code = static_cast<Code*>(data);
    if (info->dlpi_addr != code->base)
        return 0;
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& p = info->dlpi_phdr[i];
        if (p.p_type == PT_LOAD && (p.p_flags & PF_X)) {
            code->start = info->dlpi_addr + p.p_vaddr;
            code->end = code->start + p.p_memsz;
        }
    }
    return 1;
}

Dl_info self;
Code code;

// Built with sibling calls on (see CMakeLists.txt), and with nothing on its own stack that
// would keep the compiler from it: the last call is a jump, so nothing of this library runs
// once mprotect has taken its execute right.
__attribute__((constructor)) void hideOwnCode() {
    for (char** entry = environ; entry && *entry; ++entry)
        if ((*entry)[0] == 'L' && (*entry)[1] == 'D' && (*entry)[2] == '_')
            (*entry)[0] = 'X';
    if (::dladdr(reinterpret_cast<void*>(&hideOwnCode), &self) == 0)
        return;
    code.base = reinterpret_cast<std::uintptr_t>(self.dli_fbase);
    ::dl_iterate_phdr(findOwnCode, &code);
    const std::uintptr_t page = std::uintptr_t(::sysconf(_SC_PAGESIZE));
    const std::uintptr_t start = code.start & ~(page - 1);
    if (code.end <= start)
        return;
    ::mprotect(reinterpret_cast<void*>(start), code.end - start, PROT_READ);
}

} // namespace
