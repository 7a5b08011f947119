// Builtins: strings (Len, Mid, InStr, Replace, Split, ...), characters and code page 1252.
#include <algorithm>
#include <cctype>
#include <cstring>

#include "lib.h"
#include "ops.h"
#include "text/codepage.h"

namespace vbs {

using namespace lib;

namespace {

// Text comparison mode of the optional compare argument: 0 binary, 1 text.
int CompareMode(Args a, size_t i) {
    if (!Has(a, i)) return 0;
    int32_t m = Lng(a, i);
    if (m < 0) Fail(kIllegalCall);
    return m == 0 ? 0 : 1;
}

// The text of a value: in place for a string, else converted into hold.
std::string_view TextOf(const Value& v, std::string& hold) {
    if (v.isString()) return v.view();
    hold = ToStr(v);
    return hold;
}

bool MatchAt(std::string_view hay, size_t at, std::string_view needle, int mode) {
    if (mode == 0) return hay.compare(at, needle.size(), needle) == 0;
    for (size_t k = 0; k < needle.size(); ++k)
        if (text::Lower(hay[at + k]) != text::Lower(needle[k])) return false;
    return true;
}

// Position (0-based) of needle in hay at or after from, or npos; read in place.
size_t FindIn(std::string_view hay, std::string_view needle, size_t from, int mode) {
    if (mode == 0) return hay.find(needle, from);
    if (needle.size() > hay.size()) return std::string::npos;
    for (size_t i = from; i <= hay.size() - needle.size(); ++i)
        if (MatchAt(hay, i, needle, mode)) return i;
    return std::string::npos;
}

// Position of the last needle in hay that starts at or before last, or npos.
size_t FindLast(std::string_view hay, std::string_view needle, size_t last, int mode) {
    if (mode == 0) return hay.rfind(needle, last);
    if (needle.size() > hay.size()) return std::string::npos;
    for (size_t i = std::min(last, hay.size() - needle.size()) + 1; i-- > 0;)
        if (MatchAt(hay, i, needle, mode)) return i;
    return std::string::npos;
}

Value LenF(Interp&, Args a);

// LenB counts the bytes of the text as the platform keeps it: two per character.
Value LenBF(Interp& in, Args a) {
    Value n = LenF(in, a);
    return n.isNull() ? n : Value::Long(n.lng() * 2);
}

Value LenF(Interp&, Args a) {
    Value v = Arg(a, 0);
    if (v.isNull()) return v;
    if (v.isString()) return Value::Long(int32_t(v.view().size()));
    return Value::Long(int32_t(ToStr(v).size()));
}

int32_t Count(Args a, size_t i) {
    int32_t n = Lng(a, i);
    if (n < 0) Fail(kIllegalCall);
    return n;
}

Value LeftF(Interp&, Args a) {
    Value v = Arg(a, 0);
    int32_t n = Count(a, 1);
    if (v.isNull()) return v;
    std::string s = ToStr(v);
    return Value(s.substr(0, std::min<size_t>(size_t(n), s.size())));
}

Value RightF(Interp&, Args a) {
    Value v = Arg(a, 0);
    int32_t n = Count(a, 1);
    if (v.isNull()) return v;
    std::string s = ToStr(v);
    size_t k = std::min<size_t>(size_t(n), s.size());
    return Value(s.substr(s.size() - k));
}

Value MidF(Interp&, Args a) {
    Value v = Arg(a, 0);
    int32_t start = Lng(a, 1);
    if (start < 1) Fail(kIllegalCall);
    int32_t len = Has(a, 2) ? Count(a, 2) : -1;
    if (v.isNull()) return v;
    std::string hold;
    std::string_view s = TextOf(v, hold);
    if (size_t(start) > s.size()) return Value(std::string());
    size_t from = size_t(start) - 1;
    size_t n = len < 0 ? std::string::npos : size_t(len);
    return Value(std::string(s.substr(from, n)));
}

Value InStrF(Interp&, Args a) {
    size_t base = 0;
    int32_t start = 1;
    if (a.size() >= 3) {
        Value s0 = Arg(a, 0);
        if (s0.isNull()) Fail(kInvalidUseOfNull);
        start = ToLng(s0);
        if (start < 1) Fail(kIllegalCall);
        base = 1;
    }
    Value h = Arg(a, base), n = Arg(a, base + 1);
    int mode = CompareMode(a, base + 2);
    if (h.isNull() || n.isNull()) return Value::Null();
    std::string holdH, holdN;
    std::string_view hay = TextOf(h, holdH), needle = TextOf(n, holdN);
    if (size_t(start) > hay.size()) return Value::Long(0);
    if (needle.empty()) return Value::Long(start);
    size_t p = FindIn(hay, needle, size_t(start) - 1, mode);
    return Value::Long(p == std::string::npos ? 0 : int32_t(p) + 1);
}

Value InStrRevF(Interp&, Args a) {
    Value h = Arg(a, 0), n = Arg(a, 1);
    int32_t start = Has(a, 2) ? Lng(a, 2) : -1;
    int mode = CompareMode(a, 3);
    if (start == 0 || start < -1) Fail(kIllegalCall);
    if (h.isNull() || n.isNull()) return Value::Null();
    std::string holdH, holdN;
    std::string_view hay = TextOf(h, holdH), needle = TextOf(n, holdN);
    if (start == -1) start = int32_t(hay.size());
    if (size_t(start) > hay.size()) return Value::Long(0);
    if (needle.empty()) return Value::Long(start);
    if (needle.size() > size_t(start)) return Value::Long(0);
    size_t p = FindLast(hay, needle, size_t(start) - needle.size(), mode);
    return Value::Long(p == std::string::npos ? 0 : int32_t(p) + 1);
}

Value ReplaceF(Interp& in, Args a) {
    Value e = Arg(a, 0), f = Arg(a, 1), r = Arg(a, 2);
    int32_t start = Has(a, 3) ? Lng(a, 3) : 1;
    int32_t count = Has(a, 4) ? Lng(a, 4) : -1;
    int mode = CompareMode(a, 5);
    if (start < 1 || count < -1) Fail(kIllegalCall);
    if (e.isNull() || f.isNull() || r.isNull()) Fail(kInvalidUseOfNull);
    std::string s = ToStr(e), find = ToStr(f), with = ToStr(r);
    if (size_t(start) > s.size()) return Value(std::string());
    s = s.substr(size_t(start) - 1);
    if (find.empty() || count == 0) return Value(s);
    std::string out;
    size_t pos = 0;
    int32_t done = 0;
    while (count < 0 || done < count) {
        size_t p = FindIn(s, find, pos, mode);
        if (p == std::string::npos) break;
        out.append(s, pos, p - pos);
        out += with;
        in.CheckSize(out.size());
        pos = p + find.size();
        ++done;
    }
    out.append(s, pos, std::string::npos);
    return Text(in, std::move(out));
}

Value SplitF(Interp& in, Args a) {
    Value e = Arg(a, 0);
    std::string delim = Has(a, 1) ? Str(a, 1) : " ";
    int32_t count = Has(a, 2) ? Lng(a, 2) : -1;
    int mode = CompareMode(a, 3);
    if (count < -1) Fail(kIllegalCall);
    if (e.isNull()) Fail(kInvalidUseOfNull);
    std::string s = ToStr(e);
    std::vector<Value> parts;
    if (!s.empty() && count != 0) {
        if (delim.empty()) {
            parts.emplace_back(s);
        } else {
            size_t pos = 0;
            while (true) {
                if (count > 0 && int32_t(parts.size()) == count - 1) break;
                size_t p = FindIn(s, delim, pos, mode);
                if (p == std::string::npos) break;
                parts.emplace_back(s.substr(pos, p - pos));
                pos = p + delim.size();
            }
            parts.emplace_back(s.substr(pos));
        }
    }
    in.CheckSize(parts.size() * sizeof(Value));
    return Value::FromArray(std::make_shared<Array>(std::move(parts)));
}

Value JoinF(Interp& in, Args a) {
    Value list = Arg(a, 0);
    if (!list.isArray()) Fail(kTypeMismatch);
    std::string delim = Has(a, 1) ? Str(a, 1) : " ";
    if (list.array()->dims() > 1) Fail(kSubscript);
    std::string out;
    bool first = true;
    for (const Value& v : list.array()->items()) {
        if (!first) out += delim;
        first = false;
        if (!v.isNull()) out += ToStr(v);
        in.CheckSize(out.size());
    }
    return Value(std::move(out));
}

Value FilterF(Interp&, Args a) {
    Value list = Arg(a, 0);
    if (!list.isArray()) Fail(kTypeMismatch);
    if (list.array()->dims() > 1) Fail(kSubscript);
    std::string what = Str(a, 1);
    bool include = Has(a, 2) ? ToBoolean(Arg(a, 2)) : true;
    int mode = CompareMode(a, 3);
    std::vector<Value> out;
    for (const Value& v : list.array()->items()) {
        if (v.isNull()) Fail(kTypeMismatch);
        std::string s = ToStr(v);
        bool hit = FindIn(s, what, 0, mode) != std::string::npos;
        if (hit == include) out.emplace_back(s);
    }
    return Value::FromArray(std::make_shared<Array>(std::move(out)));
}

Value StrCompF(Interp&, Args a) {
    Value x = Arg(a, 0), y = Arg(a, 1);
    int mode = CompareMode(a, 2);
    if (x.isNull() || y.isNull()) return Value::Null();
    std::string s = ToStr(x), t = ToStr(y);
    return Value::Integer(int16_t(mode ? CompareText(s, t) : CompareBinary(s, t)));
}

Value StrReverseF(Interp&, Args a) {
    Value v = Arg(a, 0);
    if (v.isNull()) Fail(kInvalidUseOfNull);
    std::string s = ToStr(v);
    std::reverse(s.begin(), s.end());
    return Value(s);
}

Value UCaseF(Interp&, Args a) {
    Value v = Arg(a, 0);
    if (v.isNull()) return v;
    return Value(text::Upper(ToStr(v)));
}

Value LCaseF(Interp&, Args a) {
    Value v = Arg(a, 0);
    if (v.isNull()) return v;
    return Value(text::Lower(ToStr(v)));
}

Value TrimSide(Args a, bool left, bool right) {
    Value v = Arg(a, 0);
    if (v.isNull()) return v;
    std::string s = ToStr(v);
    size_t b = 0, e = s.size();
    if (left)
        while (b < e && s[b] == ' ') ++b;
    if (right)
        while (e > b && s[e - 1] == ' ') --e;
    return Value(s.substr(b, e - b));
}
Value TrimF(Interp&, Args a) {
    return TrimSide(a, true, true);
}
Value LTrimF(Interp&, Args a) {
    return TrimSide(a, true, false);
}
Value RTrimF(Interp&, Args a) {
    return TrimSide(a, false, true);
}

Value SpaceF(Interp& in, Args a) {
    int32_t n = Lng(a, 0);
    if (n < 0) Fail(kIllegalCall);
    in.CheckSize(size_t(n));
    return Value(std::string(size_t(n), ' '));
}

Value StringF(Interp& in, Args a) {
    int32_t n = Lng(a, 0);
    Value c = Arg(a, 1);
    if (n < 0) Fail(kIllegalCall);
    if (c.isNull()) return c;
    char ch;
    if (c.isString()) {
        if (c.view().empty()) Fail(kIllegalCall);
        ch = c.view()[0];
    } else {
        int32_t code = ToLng(c);
        ch = char(code & 0xFF);
    }
    in.CheckSize(size_t(n));
    return Value(std::string(size_t(n), ch));
}

Value ChrF(Interp&, Args a) {
    int32_t n = Lng(a, 0);
    if (n < 0 || n > 255) Fail(kIllegalCall);
    return Value(std::string(1, char(n)));
}

Value ChrWF(Interp&, Args a) {
    int32_t n = Lng(a, 0);
    if (n < -32768 || n > 65535) Fail(kIllegalCall);
    if (n < 0) n += 65536;
    int b = text::Narrow(uint32_t(n));
    return Value(std::string(1, b < 0 ? '?' : char(b)));
}

Value AscF(Interp&, Args a) {
    Value v = Arg(a, 0);
    if (v.isNull()) Fail(kInvalidUseOfNull);
    std::string s = ToStr(v);
    if (s.empty()) Fail(kIllegalCall);
    return Value::Integer(int16_t((unsigned char)s[0]));
}

Value AscWF(Interp&, Args a) {
    Value v = Arg(a, 0);
    if (v.isNull()) Fail(kInvalidUseOfNull);
    std::string s = ToStr(v);
    if (s.empty()) Fail(kIllegalCall);
    int u = text::Widen((unsigned char)s[0]);
    return Value::Integer(int16_t(u > 32767 ? u - 65536 : u));
}

// Escape and Unescape: %XX for bytes outside letters, digits and @*_+-./, %uXXXX for the
// characters of code page 1252 beyond Latin-1.
Value EscapeF(Interp& in, Args a) {
    Value v = Arg(a, 0);
    if (v.isNull()) return v;
    std::string s = ToStr(v), out;
    static const char hex[] = "0123456789ABCDEF";
    for (unsigned char c : s) {
        if (std::isalnum(c) || (c && std::strchr("@*_+-./", c))) {
            out += char(c);
            continue;
        }
        int u = text::Widen(c);
        if (u > 0xFF) {
            out += "%u";
            for (int k = 12; k >= 0; k -= 4) out += hex[(u >> k) & 15];
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return Text(in, std::move(out));
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

Value UnescapeF(Interp&, Args a) {
    Value v = Arg(a, 0);
    if (v.isNull()) return v;
    std::string s = ToStr(v), out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '%' && i + 5 < s.size() + 0 && (s[i + 1] == 'u' || s[i + 1] == 'U')) {
            int u = 0;
            bool ok = true;
            for (int k = 2; k < 6; ++k) {
                int d = HexDigit(s[i + k]);
                ok &= d >= 0;
                u = u * 16 + (d < 0 ? 0 : d);
            }
            if (ok) {
                int b = text::Narrow(uint32_t(u));
                out += b < 0 ? '?' : char(b);
                i += 5;
                continue;
            }
        }
        if (s[i] == '%' && i + 2 < s.size() && HexDigit(s[i + 1]) >= 0 && HexDigit(s[i + 2]) >= 0) {
            out += char(HexDigit(s[i + 1]) * 16 + HexDigit(s[i + 2]));
            i += 2;
            continue;
        }
        out += s[i];
    }
    return Value(out);
}

} // namespace

const Builtin kStringBuiltins[] = {
    {"Len", LenF, 1, 1},           {"Left", LeftF, 2, 2},       {"Right", RightF, 2, 2},
    {"Mid", MidF, 2, 3},           {"InStr", InStrF, 2, 4},     {"InStrRev", InStrRevF, 2, 4},
    {"Replace", ReplaceF, 3, 6},   {"Split", SplitF, 1, 4},     {"Join", JoinF, 1, 2},
    {"Filter", FilterF, 2, 4},     {"StrComp", StrCompF, 2, 3}, {"StrReverse", StrReverseF, 1, 1},
    {"UCase", UCaseF, 1, 1},       {"LCase", LCaseF, 1, 1},     {"Trim", TrimF, 1, 1},
    {"LTrim", LTrimF, 1, 1},       {"RTrim", RTrimF, 1, 1},     {"Space", SpaceF, 1, 1},
    {"String", StringF, 2, 2},     {"Chr", ChrF, 1, 1},         {"ChrB", ChrF, 1, 1},
    {"ChrW", ChrWF, 1, 1},         {"Asc", AscF, 1, 1},         {"AscB", AscF, 1, 1},
    {"AscW", AscWF, 1, 1},         {"LenB", LenBF, 1, 1},       {"LeftB", LeftF, 2, 2},
    {"RightB", RightF, 2, 2},      {"MidB", MidF, 2, 3},        {"Escape", EscapeF, 1, 1},
    {"Unescape", UnescapeF, 1, 1}, {nullptr, nullptr, 0, 0},
};

} // namespace vbs
