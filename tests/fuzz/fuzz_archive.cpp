// libFuzzer target: any bytes listed as a zip file (ZIP_FUZZ) or as a cabinet file.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "webview/archive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string bytes(reinterpret_cast<const char*>(data), size);
    std::vector<webview::ArchiveEntry> entries;
#ifdef ZIP_FUZZ
    webview::ListZip(bytes, entries);
#else
    webview::ListCab(bytes, entries);
#endif
    return 0;
}
