// The small string helpers of the folder view host, on the shared code page module.
#include "webview/text.h"

#include "text/codepage.h"

#include <cctype>

namespace webview {

std::string Utf8FromAnsi(std::string_view ansi) {
    return text::ToUtf8(ansi);
}

std::string AnsiFromUtf8(std::string_view s) {
    return text::FromUtf8(s);
}

bool EqualNoCase(std::string_view a, std::string_view b) {
    return text::SameText(a, b);
}

std::string Lower(std::string_view s) {
    return text::Lower(s);
}

std::string Upper(std::string_view s) {
    return text::Upper(s);
}

std::string Trim(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return std::string(s.substr(b, e - b));
}

} // namespace webview
