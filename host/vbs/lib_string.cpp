// Builtins: strings (Len, Mid, InStr, Replace, Split, ...) on their 16-bit code units, the byte
// functions (LenB, MidB, InStrB, ...) on their bytes, and the characters of code page 1252.
#include <algorithm>
#include <cstring>

#include "lib.h"
#include "ops.h"
#include "text/codepage.h"

namespace vbs {

using namespace lib;

namespace {

using Units = std::u16string;
using UnitView = std::u16string_view;
constexpr size_t npos = Units::npos;

// Text comparison mode of the optional compare argument: 0 binary, 1 text.
int CompareMode(Args a, size_t i) {
    if (!Has(a, i)) return 0;
    int32_t m = Lng(a, i);
    if (m < 0) Fail(kIllegalCall);
    return m == 0 ? 0 : 1;
}

// The text of a value: in place for a string, else converted into hold.
UnitView TextOf(const Value& v, Units& hold) {
    if (v.isString()) return v.text();
    hold = ToWide(v);
    return hold;
}

// The bytes of a value: those of a string, else of its text.
std::string BytesOf(const Value& v) {
    return v.isString() ? v.bytes() : Value(ToWide(v)).bytes();
}

bool MatchAt(UnitView hay, size_t at, UnitView needle, int mode) {
    if (mode == 0) return hay.compare(at, needle.size(), needle) == 0;
    for (size_t k = 0; k < needle.size(); ++k)
        if (text::Lower(hay[at + k]) != text::Lower(needle[k])) return false;
    return true;
}

// Position (0-based) of needle in hay at or after from, or npos; read in place.
size_t FindIn(UnitView hay, UnitView needle, size_t from, int mode) {
    if (mode == 0) return hay.find(needle, from);
    if (needle.size() > hay.size()) return npos;
    for (size_t i = from; i <= hay.size() - needle.size(); ++i)
        if (MatchAt(hay, i, needle, mode)) return i;
    return npos;
}

// Position of the last needle in hay that starts at or before last, or npos.
size_t FindLast(UnitView hay, UnitView needle, size_t last, int mode) {
    if (mode == 0) return hay.rfind(needle, last);
    if (needle.size() > hay.size()) return npos;
    for (size_t i = std::min(last, hay.size() - needle.size()) + 1; i-- > 0;)
        if (MatchAt(hay, i, needle, mode)) return i;
    return npos;
}

int32_t Count(Args a, size_t i) {
    int32_t n = Lng(a, i);
    if (n < 0) Fail(kIllegalCall);
    return n;
}

size_t LengthOf(const Value& v, bool bytes) {
    if (v.isString()) return bytes ? v.byteLength() : v.text().size();
    size_t n = ToWide(v).size();
    return bytes ? n * 2 : n;
}

// Len counts code units, LenB bytes.
Value LenAny(Args a, bool bytes) {
    Value v = Arg(a, 0);
    if (v.isNull()) return v;
    return Value::Long(int32_t(LengthOf(v, bytes)));
}
Value LenF(Interp&, Args a) {
    return LenAny(a, false);
}
Value LenBF(Interp&, Args a) {
    return LenAny(a, true);
}

// Left, Right and Mid count code units; LeftB, RightB and MidB count bytes.
Value Part(Args a, size_t from, size_t n, bool bytes) {
    Value v = Arg(a, 0);
    if (bytes) {
        std::string b = BytesOf(v);
        if (from > b.size()) return Value::Bytes({});
        return Value::Bytes(std::string_view(b).substr(from, n));
    }
    Units hold;
    UnitView s = TextOf(v, hold);
    if (from > s.size()) return Value(Units());
    return Value(Units(s.substr(from, n)));
}

Value LeftAny(Args a, bool bytes) {
    Value v = Arg(a, 0);
    int32_t n = Count(a, 1);
    if (v.isNull()) return v;
    return Part(a, 0, size_t(n), bytes);
}
Value LeftF(Interp&, Args a) {
    return LeftAny(a, false);
}
Value LeftBF(Interp&, Args a) {
    return LeftAny(a, true);
}

Value RightAny(Args a, bool bytes) {
    Value v = Arg(a, 0);
    int32_t n = Count(a, 1);
    if (v.isNull()) return v;
    size_t len = LengthOf(v, bytes), k = std::min<size_t>(size_t(n), len);
    return Part(a, len - k, k, bytes);
}
Value RightF(Interp&, Args a) {
    return RightAny(a, false);
}
Value RightBF(Interp&, Args a) {
    return RightAny(a, true);
}

Value MidAny(Args a, bool bytes) {
    Value v = Arg(a, 0);
    int32_t start = Lng(a, 1);
    if (start < 1) Fail(kIllegalCall);
    int32_t len = Has(a, 2) ? Count(a, 2) : -1;
    if (v.isNull()) return v;
    return Part(a, size_t(start) - 1, len < 0 ? npos : size_t(len), bytes);
}
Value MidF(Interp&, Args a) {
    return MidAny(a, false);
}
Value MidBF(Interp&, Args a) {
    return MidAny(a, true);
}

// InStr([start, ]string1, string2[, compare]) on code units, and InStrB on bytes.
Value InStrAny(Args a, bool bytes) {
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
    size_t p;
    if (bytes) {
        std::string hay = BytesOf(h), needle = BytesOf(n);
        if (size_t(start) > hay.size()) return Value::Long(0);
        if (needle.empty()) return Value::Long(start);
        p = hay.find(needle, size_t(start) - 1);
    } else {
        Units holdH, holdN;
        UnitView hay = TextOf(h, holdH), needle = TextOf(n, holdN);
        if (size_t(start) > hay.size()) return Value::Long(0);
        if (needle.empty()) return Value::Long(start);
        p = FindIn(hay, needle, size_t(start) - 1, mode);
    }
    return Value::Long(p == npos ? 0 : int32_t(p) + 1);
}
Value InStrF(Interp&, Args a) {
    return InStrAny(a, false);
}
Value InStrBF(Interp&, Args a) {
    return InStrAny(a, true);
}

Value InStrRevF(Interp&, Args a) {
    Value h = Arg(a, 0), n = Arg(a, 1);
    int32_t start = Has(a, 2) ? Lng(a, 2) : -1;
    int mode = CompareMode(a, 3);
    if (start == 0 || start < -1) Fail(kIllegalCall);
    if (h.isNull() || n.isNull()) return Value::Null();
    Units holdH, holdN;
    UnitView hay = TextOf(h, holdH), needle = TextOf(n, holdN);
    if (start == -1) start = int32_t(hay.size());
    if (size_t(start) > hay.size()) return Value::Long(0);
    if (needle.empty()) return Value::Long(start);
    if (needle.size() > size_t(start)) return Value::Long(0);
    size_t p = FindLast(hay, needle, size_t(start) - needle.size(), mode);
    return Value::Long(p == npos ? 0 : int32_t(p) + 1);
}

Value ReplaceF(Interp& in, Args a) {
    Value e = Arg(a, 0), f = Arg(a, 1), r = Arg(a, 2);
    int32_t start = Has(a, 3) ? Lng(a, 3) : 1;
    int32_t count = Has(a, 4) ? Lng(a, 4) : -1;
    int mode = CompareMode(a, 5);
    if (start < 1 || count < -1) Fail(kIllegalCall);
    if (e.isNull() || f.isNull() || r.isNull()) Fail(kInvalidUseOfNull);
    Units holdE, holdF, holdR;
    UnitView s = TextOf(e, holdE), find = TextOf(f, holdF), with = TextOf(r, holdR);
    if (size_t(start) > s.size()) return Value(Units());
    s = s.substr(size_t(start) - 1);
    if (find.empty() || count == 0) return Value(Units(s));
    Units out;
    size_t pos = 0;
    int32_t done = 0;
    while (count < 0 || done < count) {
        size_t p = FindIn(s, find, pos, mode);
        if (p == npos) break;
        out.append(s.substr(pos, p - pos));
        out.append(with);
        in.CheckSize(out.size() * 2);
        pos = p + find.size();
        ++done;
    }
    out.append(s.substr(pos));
    return Text(in, std::move(out));
}

Value SplitF(Interp& in, Args a) {
    Value e = Arg(a, 0);
    Units delim = Has(a, 1) ? ToWide(Arg(a, 1)) : Units(u" ");
    int32_t count = Has(a, 2) ? Lng(a, 2) : -1;
    int mode = CompareMode(a, 3);
    if (count < -1) Fail(kIllegalCall);
    if (e.isNull()) Fail(kInvalidUseOfNull);
    Units hold;
    UnitView s = TextOf(e, hold);
    std::vector<Value> parts;
    Held room; // the list's room, counted before it grows
    auto add = [&](UnitView part) {
        if (parts.size() == parts.capacity()) {
            size_t n = std::max<size_t>(16, 2 * parts.capacity());
            room.Set(n * sizeof(Value));
            parts.reserve(n);
        }
        parts.emplace_back(Units(part));
    };
    if (!s.empty() && count != 0) {
        if (delim.empty()) {
            add(s);
        } else {
            size_t pos = 0;
            while (true) {
                if (count > 0 && int32_t(parts.size()) == count - 1) break;
                size_t p = FindIn(s, delim, pos, mode);
                if (p == npos) break;
                add(s.substr(pos, p - pos));
                pos = p + delim.size();
            }
            add(s.substr(pos));
        }
    }
    in.CheckSize(parts.size() * sizeof(Value));
    room.Clear(); // the array counts it from here on
    return Value::FromArray(std::make_shared<Array>(std::move(parts)));
}

Value JoinF(Interp& in, Args a) {
    Value list = Arg(a, 0);
    if (!list.isArray()) Fail(kTypeMismatch);
    Units delim = Has(a, 1) ? ToWide(Arg(a, 1)) : Units(u" ");
    if (list.array()->dims() > 1) Fail(kSubscript);
    Value out = Value(Units());
    bool first = true;
    for (const Value& v : list.array()->items()) {
        if (!first) out = out.AppendText(delim);
        first = false;
        if (!v.isNull()) out = v.isString() ? out.Append(v) : out.AppendText(ToWide(v));
        in.CheckSize(out.byteLength());
    }
    in.Charge(out.TakeUncharged());
    return out;
}

Value FilterF(Interp&, Args a) {
    Value list = Arg(a, 0);
    if (!list.isArray()) Fail(kTypeMismatch);
    if (list.array()->dims() > 1) Fail(kSubscript);
    Units what = ToWide(Arg(a, 1));
    bool include = Has(a, 2) ? ToBoolean(Arg(a, 2)) : true;
    int mode = CompareMode(a, 3);
    std::vector<Value> out;
    for (const Value& v : list.array()->items()) {
        if (v.isNull()) Fail(kTypeMismatch);
        Units hold;
        UnitView s = TextOf(v, hold);
        bool hit = FindIn(s, what, 0, mode) != npos;
        if (hit == include) out.emplace_back(Units(s));
    }
    return Value::FromArray(std::make_shared<Array>(std::move(out)));
}

Value StrCompF(Interp&, Args a) {
    Value x = Arg(a, 0), y = Arg(a, 1);
    int mode = CompareMode(a, 2);
    if (x.isNull() || y.isNull()) return Value::Null();
    Units hx, hy;
    UnitView s = TextOf(x, hx), t = TextOf(y, hy);
    return Value::Integer(int16_t(mode ? CompareText(s, t) : CompareBinary(s, t)));
}

Value StrReverseF(Interp&, Args a) {
    Value v = Arg(a, 0);
    if (v.isNull()) Fail(kInvalidUseOfNull);
    Units s = ToWide(v);
    std::reverse(s.begin(), s.end());
    return Value(std::move(s));
}

Value UCaseF(Interp&, Args a) {
    Value v = Arg(a, 0);
    if (v.isNull()) return v;
    Units hold;
    return Value(text::Upper(TextOf(v, hold)));
}

Value LCaseF(Interp&, Args a) {
    Value v = Arg(a, 0);
    if (v.isNull()) return v;
    Units hold;
    return Value(text::Lower(TextOf(v, hold)));
}

Value TrimSide(Args a, bool left, bool right) {
    Value v = Arg(a, 0);
    if (v.isNull()) return v;
    Units hold;
    UnitView s = TextOf(v, hold);
    size_t b = 0, e = s.size();
    if (left)
        while (b < e && s[b] == u' ') ++b;
    if (right)
        while (e > b && s[e - 1] == u' ') --e;
    return Value(Units(s.substr(b, e - b)));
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
    in.CheckSize(size_t(n) * 2);
    return Value(Units(size_t(n), u' '));
}

Value StringF(Interp& in, Args a) {
    int32_t n = Lng(a, 0);
    Value c = Arg(a, 1);
    if (n < 0) Fail(kIllegalCall);
    if (c.isNull()) return c;
    char16_t ch;
    if (c.isString()) {
        if (c.text().empty()) Fail(kIllegalCall);
        ch = c.text()[0];
    } else {
        // A character code beyond 255 counts modulo 256.
        ch = text::Widen((unsigned char)(ToLng(c) & 0xFF));
    }
    in.CheckSize(size_t(n) * 2);
    return Value(Units(size_t(n), ch));
}

// Chr: a character of code page 1252; ChrB: one byte; ChrW: one code unit.
Value ChrF(Interp&, Args a) {
    int32_t n = Lng(a, 0);
    if (n < 0 || n > 255) Fail(kIllegalCall);
    return Value(Units(1, text::Widen((unsigned char)n)));
}

Value ChrBF(Interp&, Args a) {
    int32_t n = Lng(a, 0);
    if (n < 0 || n > 255) Fail(kIllegalCall);
    char b = char(n);
    return Value::Bytes(std::string_view(&b, 1));
}

Value ChrWF(Interp&, Args a) {
    int32_t n = Lng(a, 0);
    if (n < -32768 || n > 65535) Fail(kIllegalCall);
    if (n < 0) n += 65536;
    return Value(Units(1, char16_t(n)));
}

Value FirstOf(Args a) {
    Value v = Arg(a, 0);
    if (v.isNull()) Fail(kInvalidUseOfNull);
    return v.isString() ? v : Value(ToWide(v));
}

// Asc: the code page 1252 character code ("?" for a character that 1252 lacks).
Value AscF(Interp&, Args a) {
    Value v = FirstOf(a);
    if (v.text().empty()) Fail(kIllegalCall);
    int b = text::Narrow(v.text()[0]);
    return Value::Integer(int16_t(b < 0 ? '?' : b));
}

Value AscBF(Interp&, Args a) {
    Value v = FirstOf(a);
    if (v.byteLength() == 0) Fail(kIllegalCall);
    return Value::Integer(
        int16_t(v.text().empty() ? (unsigned char)v.bytes()[0] : v.text()[0] & 0xFF));
}

Value AscWF(Interp&, Args a) {
    Value v = FirstOf(a);
    if (v.text().empty()) Fail(kIllegalCall);
    int u = v.text()[0];
    return Value::Integer(int16_t(u > 32767 ? u - 65536 : u));
}

// Escape and Unescape: %XX for code units below 256 outside letters, digits and @*_+-./,
// %uXXXX for the others.
Value EscapeF(Interp& in, Args a) {
    Value v = Arg(a, 0);
    if (v.isNull()) return v;
    Units hold;
    UnitView s = TextOf(v, hold);
    Units out;
    static const char hex[] = "0123456789ABCDEF";
    for (char16_t c : s) {
        if (c < 0x80 && ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') ||
                         (c >= 'a' && c <= 'z') || (c && std::strchr("@*_+-./", char(c))))) {
            out += c;
            continue;
        }
        out += u'%';
        if (c > 0xFF) {
            out += u'u';
            for (int k = 12; k >= 0; k -= 4) out += char16_t(hex[(c >> k) & 15]);
        } else {
            out += char16_t(hex[c >> 4]);
            out += char16_t(hex[c & 15]);
        }
    }
    return Text(in, std::move(out));
}

int HexDigit(char16_t c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The value of the n hex digits at s[i], or -1.
int HexAt(UnitView s, size_t i, int n) {
    if (i + size_t(n) > s.size()) return -1;
    int u = 0;
    for (int k = 0; k < n; ++k) {
        int d = HexDigit(s[i + size_t(k)]);
        if (d < 0) return -1;
        u = u * 16 + d;
    }
    return u;
}

Value UnescapeF(Interp&, Args a) {
    Value v = Arg(a, 0);
    if (v.isNull()) return v;
    Units hold;
    UnitView s = TextOf(v, hold);
    Units out;
    for (size_t i = 0; i < s.size(); ++i) {
        int u;
        if (s[i] == u'%' && i + 1 < s.size() && (s[i + 1] == u'u' || s[i + 1] == u'U') &&
            (u = HexAt(s, i + 2, 4)) >= 0) {
            out += char16_t(u);
            i += 5;
        } else if (s[i] == u'%' && (u = HexAt(s, i + 1, 2)) >= 0) {
            out += char16_t(u);
            i += 2;
        } else {
            out += s[i];
        }
    }
    return Value(std::move(out));
}

} // namespace

const Builtin kStringBuiltins[] = {
    {"Len", LenF, 1, 1},         {"Left", LeftF, 2, 2},         {"Right", RightF, 2, 2},
    {"Mid", MidF, 2, 3},         {"InStr", InStrF, 2, 4},       {"InStrRev", InStrRevF, 2, 4},
    {"Replace", ReplaceF, 3, 6}, {"Split", SplitF, 1, 4},       {"Join", JoinF, 1, 2},
    {"Filter", FilterF, 2, 4},   {"StrComp", StrCompF, 2, 3},   {"StrReverse", StrReverseF, 1, 1},
    {"UCase", UCaseF, 1, 1},     {"LCase", LCaseF, 1, 1},       {"Trim", TrimF, 1, 1},
    {"LTrim", LTrimF, 1, 1},     {"RTrim", RTrimF, 1, 1},       {"Space", SpaceF, 1, 1},
    {"String", StringF, 2, 2},   {"Chr", ChrF, 1, 1},           {"ChrB", ChrBF, 1, 1},
    {"ChrW", ChrWF, 1, 1},       {"Asc", AscF, 1, 1},           {"AscB", AscBF, 1, 1},
    {"AscW", AscWF, 1, 1},       {"LenB", LenBF, 1, 1},         {"LeftB", LeftBF, 2, 2},
    {"RightB", RightBF, 2, 2},   {"MidB", MidBF, 2, 3},         {"InStrB", InStrBF, 2, 4},
    {"Escape", EscapeF, 1, 1},   {"Unescape", UnescapeF, 1, 1}, {nullptr, nullptr, 0, 0},
};

} // namespace vbs
