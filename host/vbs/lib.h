// Helpers shared by the builtin function families.
#pragma once

#include <string>

#include "convert.h"
#include "errors.h"
#include "interp.h"
#include "text/codepage.h"

namespace vbs::lib {

[[noreturn]] inline void Fail(int32_t n) {
    throw ScriptError(n);
}

// Whether argument i was given (and not left out as in f(a, , c)).
inline bool Has(Args a, size_t i) {
    return i < a.size() && !a[i].isMissing();
}
// Argument i without objects (their default value).
inline Value Arg(Args a, size_t i) {
    if (!Has(a, i)) Fail(kArgNotOptional);
    return a[i].isObject() ? Deref(a[i]) : a[i];
}
inline bool IsNullArg(Args a, size_t i) {
    return Has(a, i) && Arg(a, i).isNull();
}
inline std::string Str(Args a, size_t i) {
    return ToStr(Arg(a, i));
}
inline double Dbl(Args a, size_t i) {
    return ToDbl(Arg(a, i));
}
inline int32_t Lng(Args a, size_t i) {
    return ToLng(Arg(a, i));
}
inline int32_t LngOr(Args a, size_t i, int32_t dflt) {
    return Has(a, i) ? Lng(a, i) : dflt;
}
// A result string, checked against the memory budget.
inline Value Text(Interp& in, std::u16string s) {
    Value v(std::move(s));
    in.ChargeString(v);
    return v;
}
inline Value Text(Interp& in, const std::string& s) {
    return Text(in, text::Widen(s));
}

} // namespace vbs::lib
