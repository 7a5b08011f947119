// The coercions between variant subtypes, as the language applies them to operands and
// arguments, and the regional settings they follow.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "vbs/value.h"

namespace vbs {

namespace rt {
struct Locale;
}

// The regional settings of the engine running on this thread (English (United States) when
// none runs). The engine sets them around each call into it.
const rt::Locale& CurLocale();
const rt::Locale* SwapCurLocale(const rt::Locale* loc);

// An object's default value (Nothing gives 91, an object without one 438); others as they are.
Value Deref(const Value& v);

double ToDbl(const Value& v);
int32_t ToLng(const Value& v);
int16_t ToInt(const Value& v);
uint8_t ToByt(const Value& v);
float ToSng(const Value& v);
int64_t ToCur(const Value& v); // ten-thousandths
double ToDate(const Value& v); // CDate
bool ToBoolean(const Value& v);
std::string ToStr(const Value& v);
// CStr as code units: a string as it is, anything else as ToStr gives it.
std::u16string ToWide(const Value& v);

// Rounds to the nearest whole number, halves to even, and checks the range (error 6).
int32_t RoundToLong(double d);

// String to number as arithmetic and IsNumeric see it; false when not numeric.
bool ParseNum(std::string_view s, double& out);

// Releases the arrays and objects among items without recursion (see value.cpp).
void ReleaseLater(std::vector<Value>& items);

// TypeName and VarType.
std::string TypeNameOf(const Value& v);
int VarTypeOf(const Value& v);

} // namespace vbs
