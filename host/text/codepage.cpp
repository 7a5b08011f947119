// Code page 1252: its table, the conversions, case folding and comparison.
#include "text/codepage.h"

#include <type_traits>

namespace text {

namespace {

// The characters of 0x80..0x9F; 0 where the code page leaves the byte undefined.
const uint16_t kHigh[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                            0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                            0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                            0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

void PutUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

// The code point at s[i] (advancing i), or -1 for bytes that are no UTF-8: i passes one byte,
// or the rest of the text when a sequence is cut off by its end.
int32_t NextUtf8(std::string_view s, size_t& i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    int extra;
    uint32_t cp;
    if (c < 0x80) {
        ++i;
        return c;
    } else if ((c & 0xE0) == 0xC0) {
        cp = c & 0x1F, extra = 1;
    } else if ((c & 0xF0) == 0xE0) {
        cp = c & 0x0F, extra = 2;
    } else if ((c & 0xF8) == 0xF0) {
        cp = c & 0x07, extra = 3;
    } else {
        ++i;
        return -1;
    }
    if (i + extra >= s.size()) {
        i = s.size();
        return -1;
    }
    for (int k = 1; k <= extra; ++k) {
        unsigned char d = static_cast<unsigned char>(s[i + k]);
        if ((d & 0xC0) != 0x80) {
            ++i;
            return -1;
        }
        cp = (cp << 6) | (d & 0x3F);
    }
    i += size_t(extra) + 1;
    return int32_t(cp);
}

} // namespace

char16_t Widen(unsigned char b) {
    if (b >= 0x80 && b < 0xA0 && kHigh[b - 0x80]) return char16_t(kHigh[b - 0x80]);
    return char16_t(b);
}

int Narrow(uint32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return int(cp);
    if (cp >= 0x80 && cp < 0xA0) return kHigh[cp - 0x80] ? -1 : int(cp);
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == cp) return 0x80 + i;
    return -1;
}

std::u16string Widen(std::string_view ansi) {
    std::u16string out;
    out.reserve(ansi.size());
    for (char c : ansi) out += Widen(static_cast<unsigned char>(c));
    return out;
}

std::string Narrow(std::u16string_view utf16) {
    std::string out;
    out.reserve(utf16.size());
    for (char16_t u : utf16) {
        int b = Narrow(u);
        out += b < 0 ? '?' : char(b);
    }
    return out;
}

std::string ToUtf8(std::string_view ansi) {
    std::string out;
    out.reserve(ansi.size() + ansi.size() / 8);
    for (char c : ansi) PutUtf8(out, Widen(static_cast<unsigned char>(c)));
    return out;
}

std::string FromUtf8(std::string_view s, bool* okOut) {
    std::string out;
    out.reserve(s.size());
    bool ok = true;
    for (size_t i = 0; i < s.size();) {
        int32_t cp = NextUtf8(s, i);
        int b = cp < 0 ? -1 : Narrow(uint32_t(cp));
        if (b < 0) ok = false;
        out += b < 0 ? '?' : char(b);
    }
    if (okOut) *okOut = ok;
    return out;
}

std::string Utf16ToUtf8(std::u16string_view s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        uint32_t cp = s[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 &&
            s[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (s[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = 0xFFFD;
        }
        PutUtf8(out, cp);
    }
    return out;
}

std::u16string Utf8ToUtf16(std::string_view s) {
    std::u16string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        int32_t cp = NextUtf8(s, i);
        if (cp < 0 || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) cp = 0xFFFD;
        if (cp >= 0x10000) {
            out += char16_t(0xD800 + ((cp - 0x10000) >> 10));
            out += char16_t(0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            out += char16_t(cp);
        }
    }
    return out;
}

char Upper(char c) {
    unsigned char u = static_cast<unsigned char>(c);
    if (u >= 'a' && u <= 'z') return char(u - 32);
    if (u >= 0xE0 && u <= 0xFE && u != 0xF7) return char(u - 32);
    switch (u) {
    case 0x9A:
    case 0x9C:
    case 0x9E:
        return char(u - 16);
    case 0xFF:
        return '\x9F';
    }
    return c;
}

char Lower(char c) {
    unsigned char u = static_cast<unsigned char>(c);
    if (u >= 'A' && u <= 'Z') return char(u + 32);
    if (u >= 0xC0 && u <= 0xDE && u != 0xD7) return char(u + 32);
    switch (u) {
    case 0x8A:
    case 0x8C:
    case 0x8E:
        return char(u + 16);
    case 0x9F:
        return '\xFF';
    }
    return c;
}

namespace {
// A text with each of its characters mapped by f.
template <class C, class F> std::basic_string<C> Map(std::basic_string_view<C> s, F f) {
    std::basic_string<C> r(s);
    for (C& c : r) c = f(c);
    return r;
}

// The order of two texts by their lower case characters, as unsigned numbers.
template <class C> int CompareLower(std::basic_string_view<C> a, std::basic_string_view<C> b) {
    using U = std::make_unsigned_t<C>;
    size_t n = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < n; ++i) {
        U x = U(Lower(a[i])), y = U(Lower(b[i]));
        if (x != y) return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}
} // namespace

std::string Upper(std::string_view s) {
    return Map(s, [](char c) { return Upper(c); });
}

std::string Lower(std::string_view s) {
    return Map(s, [](char c) { return Lower(c); });
}

bool SameText(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

int CompareText(std::string_view a, std::string_view b) {
    return CompareLower(a, b);
}

namespace {
// Latin Extended-A comes in pairs: the parity of the upper case letter of the pair that holds c
// (0 even, 1 odd), or -1 outside the pairs.
int UpperParity(char16_t c) {
    if ((c >= 0x100 && c <= 0x12F) || (c >= 0x132 && c <= 0x137) || (c >= 0x14A && c <= 0x177))
        return 0;
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return 1;
    return -1;
}
} // namespace

char16_t Lower(char16_t c) {
    if (c < 0x80) return c >= 'A' && c <= 'Z' ? char16_t(c + 32) : c;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return char16_t(c + 32);
    int p = UpperParity(c);
    if (p >= 0) return c % 2 == p ? char16_t(c + 1) : c;
    if (c == 0x178) return 0xFF;
    if ((c >= 0x391 && c <= 0x3AB && c != 0x3A2) || (c >= 0x410 && c <= 0x42F))
        return char16_t(c + 32);
    if (c >= 0x400 && c <= 0x40F) return char16_t(c + 80);
    return c;
}

char16_t Upper(char16_t c) {
    if (c < 0x80) return c >= 'a' && c <= 'z' ? char16_t(c - 32) : c;
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return char16_t(c - 32);
    if (c == 0xFF) return 0x178;
    int p = UpperParity(c);
    if (p >= 0) return c % 2 != p ? char16_t(c - 1) : c;
    if (c == 0x3C2) return 0x3A3; // final sigma
    if ((c >= 0x3B1 && c <= 0x3CB) || (c >= 0x430 && c <= 0x44F)) return char16_t(c - 32);
    if (c >= 0x450 && c <= 0x45F) return char16_t(c - 80);
    return c;
}

std::u16string Upper(std::u16string_view s) {
    return Map(s, [](char16_t c) { return Upper(c); });
}

std::u16string Lower(std::u16string_view s) {
    return Map(s, [](char16_t c) { return Lower(c); });
}

int CompareText(std::u16string_view a, std::u16string_view b) {
    return CompareLower(a, b);
}

} // namespace text
