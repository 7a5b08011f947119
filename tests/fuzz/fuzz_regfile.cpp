// libFuzzer target: any text read as a REGEDIT4 registry file. A bad file must throw the
// machine's error, never crash; what parses must format again.
#include <cstddef>
#include <cstdint>
#include <string>

#include "machine/error.h"
#include "regtree.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        std::string out;
        machine::ParseRegFile(text, "fuzz.reg", [&](machine::RegOp& op) {
            if (op.kind == machine::RegOp::kSetValue)
                machine::FormatRegValue(op.name, op.value, out);
        });
    } catch (const machine::Error&) {
    }
    return 0;
}
