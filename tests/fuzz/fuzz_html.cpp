// libFuzzer target: any text parsed as a page, then written out as markup and as text, and
// parsed into an element again.
#include <cstddef>
#include <cstdint>
#include <string>

#include "webview/html.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view html(reinterpret_cast<const char*>(data), size);
    auto doc = webview::ParseDocument(html, "file://C:\\fuzz.htm");
    if (!doc) return 0;
    std::string markup = webview::OuterHtml(doc->Root());
    webview::InnerText(doc->Root());
    if (webview::Node* body = doc->Body()) webview::SetInnerHtml(*body, markup);
    return 0;
}
