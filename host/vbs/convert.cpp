// Coercions between variant subtypes.
#include "convert.h"

#include <cmath>

#include "errors.h"
#include "text/codepage.h"
#include "vbs/object.h"
#include "vbs/rt/dates.h"
#include "vbs/rt/locale.h"
#include "vbs/rt/numbers.h"

namespace vbs {

namespace {
thread_local const rt::Locale* tlsLocale = nullptr;

[[noreturn]] void Fail(int32_t n) {
    throw ScriptError(n);
}
} // namespace

const rt::Locale& CurLocale() {
    return tlsLocale ? *tlsLocale : rt::Locale::EnglishUS();
}

const rt::Locale* SwapCurLocale(const rt::Locale* loc) {
    const rt::Locale* old = tlsLocale;
    tlsLocale = loc;
    return old;
}

Value Deref(const Value& v) {
    Value cur = v;
    // A default member may give another object; follow a few, never round in a circle.
    for (int hops = 0; cur.type() == Type::Object; ++hops) {
        Object* o = cur.objectPtr();
        if (!o) Fail(kObjectNotSet);
        if (hops == 16) Fail(kNoSuchMember);
        std::shared_ptr<Object> hold = cur.object();
        Value next = o->Get("", Args());
        if (next.type() == Type::Object && next.objectPtr() == o) Fail(kNoSuchMember);
        cur = std::move(next);
    }
    return cur;
}

bool ParseNum(std::string_view s, double& out) {
    return rt::ParseNumber(s, CurLocale(), out);
}

double ToDbl(const Value& v) {
    switch (v.type()) {
    case Type::Empty:
        return 0;
    case Type::Null:
        Fail(kInvalidUseOfNull);
    case Type::Boolean:
        return v.boolean() ? -1 : 0;
    case Type::Byte:
        return v.byte();
    case Type::Integer:
        return v.integer();
    case Type::Long:
        return v.lng();
    case Type::Single:
        return v.single();
    case Type::Double:
    case Type::Date:
        return v.dbl();
    case Type::Currency:
        return double(v.currency()) / 10000.0;
    case Type::String: {
        double d;
        if (!ParseNum(v.str(), d)) Fail(kTypeMismatch);
        return d;
    }
    case Type::Object:
        return ToDbl(Deref(v));
    default:
        Fail(kTypeMismatch);
    }
}

int32_t RoundToLong(double d) {
    double r = std::nearbyint(d);
    if (!(r >= -2147483648.0 && r <= 2147483647.0)) Fail(kOverflow);
    return int32_t(r);
}

int32_t ToLng(const Value& v) {
    switch (v.type()) {
    case Type::Empty:
        return 0;
    case Type::Boolean:
        return v.boolean() ? -1 : 0;
    case Type::Byte:
        return v.byte();
    case Type::Integer:
        return v.integer();
    case Type::Long:
        return v.lng();
    case Type::Currency: {
        // Ten-thousandths to whole units, halves to even.
        int64_t c = v.currency(), q = c / 10000, rem = c % 10000;
        if (rem > 5000 || (rem == 5000 && (q & 1)))
            ++q;
        else if (rem < -5000 || (rem == -5000 && (q & 1)))
            --q;
        if (q < INT32_MIN || q > INT32_MAX) Fail(kOverflow);
        return int32_t(q);
    }
    default:
        return RoundToLong(ToDbl(v));
    }
}

int16_t ToInt(const Value& v) {
    int32_t l;
    if (v.type() == Type::Integer) return v.integer();
    if (v.type() == Type::Currency || v.type() == Type::Long || v.type() == Type::Byte ||
        v.type() == Type::Boolean || v.type() == Type::Empty)
        l = ToLng(v);
    else {
        double r = std::nearbyint(ToDbl(v));
        if (!(r >= -32768.0 && r <= 32767.0)) Fail(kOverflow);
        return int16_t(r);
    }
    if (l < -32768 || l > 32767) Fail(kOverflow);
    return int16_t(l);
}

uint8_t ToByt(const Value& v) {
    if (v.type() == Type::Boolean) return v.boolean() ? 255 : 0; // the platform's conversion
    double r = std::nearbyint(ToDbl(v));
    if (!(r >= 0 && r <= 255)) Fail(kOverflow);
    return uint8_t(r);
}

float ToSng(const Value& v) {
    double d = ToDbl(v);
    if (std::isfinite(d) && std::fabs(d) > 3.402823466e38) Fail(kOverflow);
    return float(d);
}

int64_t ToCur(const Value& v) {
    if (v.type() == Type::Currency) return v.currency();
    if (v.type() == Type::Integer || v.type() == Type::Long || v.type() == Type::Byte ||
        v.type() == Type::Boolean || v.type() == Type::Empty)
        return int64_t(ToLng(v)) * 10000;
    double d = std::nearbyint(ToDbl(v) * 10000.0);
    if (!(d >= -922337203685477.5808e4 && d < 922337203685477.5807e4)) Fail(kOverflow);
    return int64_t(d);
}

double ToDate(const Value& v) {
    double d;
    switch (v.type()) {
    case Type::Date:
        return v.dbl();
    case Type::String: {
        double n;
        if (rt::ParseDate(v.str(), CurLocale(), d)) return d;
        if (!ParseNum(v.str(), n)) Fail(kTypeMismatch);
        d = n;
        break;
    }
    case Type::Object:
        return ToDate(Deref(v));
    default:
        d = ToDbl(v);
    }
    if (!rt::DateInRange(d)) Fail(kOverflow);
    return d;
}

namespace {
bool EqualsNoCase(std::string_view a, const char* b) {
    return text::SameText(a, b);
}
} // namespace

bool ToBoolean(const Value& v) {
    switch (v.type()) {
    case Type::Empty:
        return false;
    case Type::Null:
        Fail(kInvalidUseOfNull);
    case Type::Boolean:
        return v.boolean();
    case Type::String: {
        std::string s = v.str();
        if (EqualsNoCase(s, "true") || EqualsNoCase(s, "#true#")) return true;
        if (EqualsNoCase(s, "false") || EqualsNoCase(s, "#false#")) return false;
        double d;
        if (!ParseNum(s, d)) Fail(kTypeMismatch);
        return d != 0;
    }
    case Type::Object:
        return ToBoolean(Deref(v));
    case Type::Currency:
        return v.currency() != 0;
    default:
        return ToDbl(v) != 0;
    }
}

std::u16string ToWide(const Value& v) {
    return v.isString() ? v.wide() : text::Widen(ToStr(v));
}

std::string ToStr(const Value& v) {
    switch (v.type()) {
    case Type::Empty:
        return std::string();
    case Type::Null:
        Fail(kInvalidUseOfNull);
    case Type::Boolean:
        return v.boolean() ? "True" : "False";
    case Type::Byte:
        return std::to_string(v.byte());
    case Type::Integer:
        return std::to_string(v.integer());
    case Type::Long:
        return std::to_string(v.lng());
    case Type::Single:
        return rt::SingleToString(v.single(), CurLocale());
    case Type::Double:
        return rt::DoubleToString(v.dbl(), CurLocale());
    case Type::Currency:
        return rt::CurrencyToString(v.currency(), CurLocale());
    case Type::Date:
        return rt::DateToString(v.dbl(), CurLocale());
    case Type::String:
        return v.str();
    case Type::Object:
        return ToStr(Deref(v));
    default:
        Fail(kTypeMismatch);
    }
}

std::string TypeNameOf(const Value& v) {
    switch (v.type()) {
    case Type::Empty:
        return "Empty";
    case Type::Null:
        return "Null";
    case Type::Boolean:
        return "Boolean";
    case Type::Byte:
        return "Byte";
    case Type::Integer:
        return "Integer";
    case Type::Long:
        return "Long";
    case Type::Single:
        return "Single";
    case Type::Double:
        return "Double";
    case Type::Currency:
        return "Currency";
    case Type::Date:
        return "Date";
    case Type::String:
        return "String";
    case Type::Object:
        return v.objectPtr() ? v.objectPtr()->TypeName() : "Nothing";
    case Type::Error:
        return "Error";
    case Type::Array:
        return "Variant()";
    default:
        return "Unknown";
    }
}

int VarTypeOf(const Value& v) {
    if (v.type() == Type::Array) return 8192 + 12;
    return int(v.type());
}

} // namespace vbs
