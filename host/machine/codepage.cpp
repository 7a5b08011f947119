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

namespace {

// Case by table: names are compared by the hundred thousand when a registry is read.
struct CaseTable {
    unsigned char to[256];
    explicit CaseTable(char (*f)(char)) {
        for (int c = 0; c < 256; ++c) to[c] = static_cast<unsigned char>(f(static_cast<char>(c)));
    }
};
const unsigned char* UpperOf() {
    static const CaseTable table(text::Upper);
    return table.to;
}
const unsigned char* LowerOf() {
    static const CaseTable table(text::Lower);
    return table.to;
}

} // namespace

bool SameText(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    const unsigned char* lower = LowerOf();
    for (size_t i = 0; i < a.size(); ++i)
        if (lower[static_cast<unsigned char>(a[i])] != lower[static_cast<unsigned char>(b[i])])
            return false;
    return true;
}

bool NameLess::operator()(std::string_view a, std::string_view b) const {
    size_t n = a.size() < b.size() ? a.size() : b.size();
    const unsigned char* upper = UpperOf();
    for (size_t i = 0; i < n; ++i) {
        unsigned char x = upper[static_cast<unsigned char>(a[i])];
        unsigned char y = upper[static_cast<unsigned char>(b[i])];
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
