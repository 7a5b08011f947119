// Code page 1252 for the machine: the names of its files and keys, on the shared code page module.
#include "codepage.h"

#include <cstdint>

#include "text/codepage.h"

namespace machine {

char FoldChar(char c) {
    return text::Upper(c);
}

char LowerChar(char c) {
    return text::Lower(c);
}

std::string Fold(std::string_view s) {
    return text::Upper(s);
}

bool SameText(std::string_view a, std::string_view b) {
    return text::SameText(a, b);
}

bool NameLess::operator()(std::string_view a, std::string_view b) const {
    size_t n = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < n; ++i) {
        unsigned char x = static_cast<unsigned char>(text::Upper(a[i]));
        unsigned char y = static_cast<unsigned char>(text::Upper(b[i]));
        if (x != y) return x < y;
    }
    return a.size() < b.size();
}

std::string ToUtf8(std::string_view ansi) {
    return text::ToUtf8(ansi);
}

std::string FromUtf8(std::string_view utf8, bool* ok) {
    return text::FromUtf8(utf8, ok);
}

std::string FromUtf16(std::string_view b) {
    std::string out;
    for (size_t i = 0; i + 1 < b.size(); i += 2) {
        uint32_t cp =
            static_cast<unsigned char>(b[i]) | (static_cast<unsigned char>(b[i + 1]) << 8);
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 3 < b.size()) i += 2, cp = 0x10000;
        int ansi = text::Narrow(cp);
        out += ansi < 0 ? '?' : static_cast<char>(ansi);
    }
    return out;
}

std::string ToUtf16(std::string_view ansi) {
    std::string out;
    for (char c : ansi) {
        char16_t u = text::Widen(static_cast<unsigned char>(c));
        out += static_cast<char>(u & 0xFF);
        out += static_cast<char>(u >> 8);
    }
    return out;
}

} // namespace machine
