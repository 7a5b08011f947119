// libFuzzer target: any bytes read as a shell link (.lnk). What reads must write and read
// back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "machine/shelllink.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    machine::ShellLink link;
    if (!machine::ReadShellLink(bytes, link)) return 0;
    machine::ShellLink again;
    if (!machine::ReadShellLink(machine::WriteShellLink(link), again)) std::abort();
    return 0;
}
