// libFuzzer target: any text read as a REGEDIT4 registry file. A bad file must throw the
// machine's error, never crash; the changes of a good one, written out, must read back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "machine/error.h"
#include "regtree.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<machine::RegOp> ops;
    try {
        machine::ParseRegFile(text, "fuzz.reg", [&](machine::RegOp& op) { ops.push_back(op); });
    } catch (const machine::Error&) {
        return 0;
    }
    std::string out = "REGEDIT4\r\n\r\n"; // the lines come without the file's header
    machine::FormatRegOps(ops, out);
    try {
        machine::ParseRegFile(out, "again.reg", [](machine::RegOp&) {});
    } catch (const machine::Error&) {
        std::abort();
    }
    return 0;
}
