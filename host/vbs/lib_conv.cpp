// Builtins: conversions (CInt, CStr, Hex, ...) and inspection (IsNumeric, TypeName, ...).
#include <cmath>

#include "lib.h"
#include "vbs/rt/dates.h"
#include "vbs/rt/locale.h"
#include "vbs/rt/numbers.h"

namespace vbs {

using namespace lib;

namespace {

Value NotNull(Args a) {
    Value v = Arg(a, 0);
    if (v.isNull()) Fail(kInvalidUseOfNull);
    return v;
}

Value CBoolF(Interp&, Args a) {
    return Value::Bool(ToBoolean(NotNull(a)));
}
Value CByteF(Interp&, Args a) {
    return Value::Byte(ToByt(NotNull(a)));
}
Value CCurF(Interp&, Args a) {
    return Value::Currency(ToCur(NotNull(a)));
}
Value CDateF(Interp&, Args a) {
    return Value::Date(ToDate(NotNull(a)));
}
Value CDblF(Interp&, Args a) {
    return Value::Double(ToDbl(NotNull(a)));
}
Value CIntF(Interp&, Args a) {
    return Value::Integer(ToInt(NotNull(a)));
}
Value CLngF(Interp&, Args a) {
    return Value::Long(ToLng(NotNull(a)));
}
Value CSngF(Interp&, Args a) {
    return Value::Single(ToSng(NotNull(a)));
}
Value CStrF(Interp& in, Args a) {
    Value v = NotNull(a);
    if (v.isString()) return v;
    return Text(in, ToStr(v));
}

// Hex and Oct: a Long (an Integer shows 16 bits, a Byte 8), negative ones in two's complement.
Value Radix(Args a, int bits) {
    Value v = Arg(a, 0);
    if (v.isNull()) return v;
    uint32_t u;
    if (v.type() == Type::Integer)
        u = uint16_t(v.integer());
    else if (v.type() == Type::Byte)
        u = v.byte();
    else
        u = uint32_t(ToLng(v));

    static const char digits[] = "0123456789ABCDEF";
    std::string s;
    do {
        s.insert(s.begin(), digits[u & ((1u << bits) - 1)]);
        u >>= bits;
    } while (u);
    return Value(s);
}
Value HexF(Interp&, Args a) {
    return Radix(a, 4);
}
Value OctF(Interp&, Args a) {
    return Radix(a, 3);
}

bool NumericValue(const Value& v) {
    switch (v.type()) {
    case Type::Empty:
    case Type::Boolean:
    case Type::Byte:
    case Type::Integer:
    case Type::Long:
    case Type::Single:
    case Type::Double:
    case Type::Currency:
        return true;
    case Type::String: {
        double d;
        return ParseNum(v.str(), d);
    }
    default:
        return false;
    }
}

Value IsNumericF(Interp&, Args a) {
    Value v = a[0];
    if (v.isObject()) {
        if (!v.objectPtr()) return Value::Bool(false);
        try {
            v = Deref(v);
        } catch (const ScriptError&) {
            return Value::Bool(false);
        }
    }
    return Value::Bool(NumericValue(v));
}

Value IsDateF(Interp&, Args a) {
    Value v = a[0];
    if (v.isObject() && v.objectPtr()) v = Deref(v);
    if (v.type() == Type::Date) return Value::Bool(true);
    if (v.isString()) {
        double d;
        return Value::Bool(rt::ParseDate(v.str(), CurLocale(), d));
    }
    return Value::Bool(false);
}

Value IsEmptyF(Interp&, Args a) {
    return Value::Bool(a[0].isEmpty());
}
Value IsNullF(Interp&, Args a) {
    return Value::Bool(a[0].isNull());
}
Value IsArrayF(Interp&, Args a) {
    return Value::Bool(a[0].isArray());
}
Value IsObjectF(Interp&, Args a) {
    return Value::Bool(a[0].isObject());
}
Value TypeNameF(Interp&, Args a) {
    return Value(TypeNameOf(a[0]));
}
// An object with a default property shows that property's type.
Value VarTypeF(Interp&, Args a) {
    Value v = a[0];
    if (v.isObject() && v.objectPtr()) {
        try {
            v = Deref(v);
        } catch (const ScriptError&) {
        }
    }
    return Value::Integer(int16_t(VarTypeOf(v)));
}

} // namespace

const Builtin kConvBuiltins[] = {
    {"CBool", CBoolF, 1, 1},     {"CByte", CByteF, 1, 1},       {"CCur", CCurF, 1, 1},
    {"CDate", CDateF, 1, 1},     {"CDbl", CDblF, 1, 1},         {"CInt", CIntF, 1, 1},
    {"CLng", CLngF, 1, 1},       {"CSng", CSngF, 1, 1},         {"CStr", CStrF, 1, 1},
    {"Hex", HexF, 1, 1},         {"Oct", OctF, 1, 1},           {"IsNumeric", IsNumericF, 1, 1},
    {"IsDate", IsDateF, 1, 1},   {"IsEmpty", IsEmptyF, 1, 1},   {"IsNull", IsNullF, 1, 1},
    {"IsArray", IsArrayF, 1, 1}, {"IsObject", IsObjectF, 1, 1}, {"TypeName", TypeNameF, 1, 1},
    {"VarType", VarTypeF, 1, 1}, {nullptr, nullptr, 0, 0},
};

} // namespace vbs
