// libFuzzer target: any text translated as a RegExp pattern for PCRE2; the first byte picks
// IgnoreCase and MultiLine.
#include <cstddef>
#include <cstdint>
#include <string>

#include "regsyntax.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    std::string_view pattern(reinterpret_cast<const char*>(data) + 1, size - 1);
    vbs::rt::re::Translate(pattern, data[0] & 1, data[0] & 2);
    return 0;
}
