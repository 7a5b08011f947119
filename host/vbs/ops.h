// The operators on values: arithmetic with the language's type promotion, concatenation,
// comparison and the logical (bitwise) operators. Operands come without objects (Deref first).
#pragma once

#include "ast.h"
#include "vbs/value.h"

namespace vbs {

Value Arith(Op op, const Value& a, const Value& b); // Add Sub Mul Div IntDiv Mod Pow
Value Concat(const Value& a, const Value& b);
// Eq Ne Lt Gt Le Ge; Null when either side is Null.
Value Compare(Op op, const Value& a, const Value& b);
// -1, 0, 1 for a < b, a = b, a > b; 2 when either is Null.
int CompareValues(const Value& a, const Value& b);
Value Logic(Op op, const Value& a, const Value& b); // And Or Xor Eqv Imp
Value Negate(const Value& a);
Value NotOp(const Value& a);

// Binary string comparison as StrComp's vbBinaryCompare, and the text comparison of
// vbTextCompare (letters without regard to case).
int CompareBinary(std::u16string_view a, std::u16string_view b);
int CompareText(std::u16string_view a, std::u16string_view b);

} // namespace vbs
