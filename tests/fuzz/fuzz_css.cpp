// libFuzzer target: any text parsed as a style sheet, as a selector list, and as the
// declarations of a rule.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "webview/css.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    webview::StyleSheet sheet;
    sheet.Parse(text);
    std::vector<webview::Selector> selectors;
    webview::ParseSelectorList(text, selectors);
    sheet.AddRule("p", text);
    return 0;
}
