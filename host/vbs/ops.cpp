// Operators: the type of a result follows the wider operand; Integer and Long results that
// overflow move up to Long and Double, as the language does.
#include "ops.h"

#include <cmath>
#include <cstring>

#include "convert.h"
#include "errors.h"
#include "text/codepage.h"
#include "vbs/object.h"
#include "vbs/rt/dates.h"

namespace vbs {

namespace {

[[noreturn]] void Fail(int32_t n) {
    throw ScriptError(n);
}

// The numeric rank of an operand for arithmetic.
enum Rank {
    REmpty = 0,
    RByte = 1,
    RInt = 2,
    RLong = 3,
    RSingle = 4,
    RDouble = 5,
    RCur = 6,
    RDate = 7
};

Rank RankOf(const Value& v) {
    switch (v.type()) {
    case Type::Empty:
        return REmpty;
    case Type::Boolean:
    case Type::Integer:
        return RInt;
    case Type::Byte:
        return RByte;
    case Type::Long:
        return RLong;
    case Type::Single:
        return RSingle;
    case Type::Currency:
        return RCur;
    case Type::Date:
        return RDate;
    case Type::String:
    case Type::Double:
        return RDouble;
    default:
        Fail(kTypeMismatch);
    }
}

int64_t AsInt(const Value& v) {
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
    default:
        return 0;
    }
}

Value IntResult(int64_t r, Rank rank) {
    if (rank == RByte && r >= 0 && r <= 255) return Value::Byte(uint8_t(r));
    if (rank <= RInt && r >= -32768 && r <= 32767) return Value::Integer(int16_t(r));
    if (r >= INT32_MIN && r <= INT32_MAX) return Value::Long(int32_t(r));
    return Value::Double(double(r));
}

Value CurResult(double c) {
    if (!(c >= -9.2233720368547758e18 && c < 9.2233720368547758e18)) Fail(kOverflow);
    return Value::Currency(int64_t(c));
}

Value DateResult(double d) {
    if (!rt::DateInRange(d)) Fail(kOverflow);
    return Value::Date(d);
}

double Finite(double d) {
    if (!std::isfinite(d)) Fail(kOverflow);
    return d;
}

// Whole numbers for \ and Mod: halves round to even, beyond a Long is an overflow.
int64_t WholeOperand(const Value& v) {
    switch (v.type()) {
    case Type::Empty:
    case Type::Boolean:
    case Type::Byte:
    case Type::Integer:
    case Type::Long:
        return AsInt(v);
    default:
        return RoundToLong(ToDbl(v));
    }
}

} // namespace

Value Arith(Op op, const Value& a, const Value& b) {
    // The common case first: + and - of Integers and Longs.
    Type ta = a.type(), tb = b.type();
    if ((op == Op::Add || op == Op::Sub) && (ta == Type::Integer || ta == Type::Long) &&
        (tb == Type::Integer || tb == Type::Long)) {
        int64_t x = AsInt(a), y = AsInt(b);
        return IntResult(op == Op::Add ? x + y : x - y,
                         ta == Type::Long || tb == Type::Long ? RLong : RInt);
    }
    if (a.isNull() || b.isNull()) return Value::Null();
    if (op == Op::Add && a.isString() && (b.isString() || b.isEmpty())) return Concat(a, b);
    if (op == Op::Add && b.isString() && a.isEmpty()) return Concat(a, b);
    // In + - * Empty takes the other operand's type (Empty with Empty is an Integer); in
    // \ and Mod it is an Integer.
    Rank ra = RankOf(a), rb = RankOf(b);
    bool dates = ra == RDate && rb == RDate;
    if (op == Op::IntDiv || op == Op::Mod) {
        if (ra == REmpty) ra = RInt;
        if (rb == REmpty) rb = RInt;
    }
    if (ra == REmpty) ra = rb == REmpty ? RInt : rb;
    if (rb == REmpty) rb = ra;
    Rank r = ra > rb ? ra : rb;
    switch (op) {
    case Op::Add:
    case Op::Sub:
    case Op::Mul: {
        if (r <= RLong) {
            int64_t x = AsInt(a), y = AsInt(b);
            int64_t z = op == Op::Add ? x + y : op == Op::Sub ? x - y : x * y;
            return IntResult(z, r);
        }
        double x = ToDbl(a), y = ToDbl(b);
        if (r == RDate) {
            if (op == Op::Mul) return Value::Double(Finite(x * y));
            if (op == Op::Sub && dates) return Value::Double(x - y);
            return DateResult(op == Op::Add ? x + y : x - y);
        }
        if (r == RCur) {
            // With a Single or Double, a sum stays Currency and a product becomes Double.
            if (ra == RSingle || ra == RDouble || rb == RSingle || rb == RDouble) {
                if (op == Op::Mul) return Value::Double(Finite(x * y));
                double z = op == Op::Add ? x + y : x - y;
                return CurResult(std::nearbyint(Finite(z) * 10000.0));
            }
            int64_t cx = ToCur(a), cy = ToCur(b);
            if (op == Op::Mul) return CurResult(std::nearbyint(double(cx) * double(cy) / 10000.0));
            return CurResult(op == Op::Add ? double(cx) + double(cy) : double(cx) - double(cy));
        }
        double z = op == Op::Add ? x + y : op == Op::Sub ? x - y : x * y;
        if (r == RSingle && ra != RLong && rb != RLong) {
            if (std::isfinite(z) && std::fabs(z) <= 3.402823466e38) return Value::Single(float(z));
            return Value::Double(Finite(z));
        }
        return Value::Double(Finite(z));
    }
    case Op::Div: {
        double x = ToDbl(a), y = ToDbl(b);
        if (y == 0) Fail(x == 0 ? kOverflow : kDivByZero);
        double z = Finite(x / y);
        if (r == RSingle && ra != RLong && rb != RLong && std::fabs(z) <= 3.402823466e38)
            return Value::Single(float(z));
        return Value::Double(z);
    }
    case Op::IntDiv:
    case Op::Mod: {
        int64_t x = WholeOperand(a), y = WholeOperand(b);
        if (y == 0) Fail(kDivByZero);
        int64_t z = op == Op::IntDiv ? x / y : x % y;
        Rank rr = (ra == RByte && rb == RByte) ? RByte : (ra <= RInt && rb <= RInt) ? RInt : RLong;
        return IntResult(z, rr);
    }
    case Op::Pow: {
        double x = ToDbl(a), y = ToDbl(b);
        if (x < 0 && y != std::floor(y)) Fail(kIllegalCall);
        if (x == 0 && y < 0) Fail(kIllegalCall);
        return Value::Double(Finite(std::pow(x, y)));
    }
    default:
        Fail(kTypeMismatch);
    }
}

Value Concat(const Value& a, const Value& b) {
    if (a.isNull() && b.isNull()) return Value::Null();
    Value left = a.isString() ? a : Value(a.isNull() ? std::u16string() : ToWide(a));
    if (b.isNull()) return left;
    if (b.isString()) return left.Append(b);
    return left.AppendText(ToWide(b));
}

int CompareBinary(std::u16string_view a, std::u16string_view b) {
    int c = a.compare(b);
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

int CompareText(std::u16string_view a, std::u16string_view b) {
    return text::CompareText(a, b);
}

int CompareValues(const Value& a, const Value& b) {
    if (a.isNull() || b.isNull()) return 2;
    bool sa = a.isString(), sb = b.isString();
    if (sa && sb) return CompareBinary(a.text(), b.text());
    if (sa || sb) {
        // Empty compares as "" with a string; any number is less than any string.
        const Value& other = sa ? b : a;
        if (other.isEmpty()) {
            int c = (sa ? a : b).byteLength() == 0 ? 0 : 1;
            return sa ? c : -c;
        }
        if (other.type() == Type::Array || other.type() == Type::Object) Fail(kTypeMismatch);
        return sa ? 1 : -1;
    }
    if (a.type() == Type::Array || b.type() == Type::Array) Fail(kTypeMismatch);
    if (a.type() == Type::Currency && b.type() == Type::Currency)
        return a.currency() < b.currency() ? -1 : a.currency() > b.currency() ? 1 : 0;
    double x = ToDbl(a), y = ToDbl(b);
    return x < y ? -1 : x > y ? 1 : 0;
}

Value Compare(Op op, const Value& a, const Value& b) {
    int c = CompareValues(a, b);
    if (c == 2) return Value::Null();
    bool r = false;
    switch (op) {
    case Op::Eq:
        r = c == 0;
        break;
    case Op::Ne:
        r = c != 0;
        break;
    case Op::Lt:
        r = c < 0;
        break;
    case Op::Gt:
        r = c > 0;
        break;
    case Op::Le:
        r = c <= 0;
        break;
    case Op::Ge:
        r = c >= 0;
        break;
    default:
        break;
    }
    return Value::Bool(r);
}

namespace {

// A logical operand as a whole number. kind collects the result type: Boolean only when both
// are, Byte when both are, Long when either is wider than an Integer, else Integer.
enum LogicKind { LBool = 1, LByte = 2, LInt = 4, LLong = 8 };

int64_t LogicOperand(const Value& v, int& kind) {
    switch (v.type()) {
    case Type::Boolean:
        kind |= LBool;
        return v.boolean() ? -1 : 0;
    case Type::String:
        kind |= LInt;
        return RoundToLong(ToDbl(v));
    case Type::Byte:
        kind |= LByte;
        return v.byte();
    case Type::Empty:
        kind |= LInt;
        return 0;
    case Type::Integer:
        kind |= LInt;
        return v.integer();
    default:
        kind |= LLong;
        return WholeOperand(v);
    }
}

Value LogicResult(int64_t r, int kind) {
    if (kind & LLong) return Value::Long(int32_t(r));
    if (kind == LBool) return Value::Bool(r != 0);
    if (kind == LByte) return Value::Byte(uint8_t(r));
    return Value::Integer(int16_t(r));
}

} // namespace

Value Logic(Op op, const Value& a, const Value& b) {
    int kind = 0;
    if (a.isNull() || b.isNull()) {
        // Null stays Null unless the other side decides the result alone.
        const Value& other = a.isNull() ? b : a;
        if (other.isNull()) return Value::Null();
        int64_t x = LogicOperand(other, kind);
        switch (op) {
        case Op::And:
            if (x == 0) return LogicResult(0, kind);
            return Value::Null();
        case Op::Or:
            if (x == -1) return LogicResult(-1, kind);
            return Value::Null();
        case Op::Imp:
            if (a.isNull() && x == -1) return LogicResult(-1, kind);
            if (b.isNull() && x == 0) return LogicResult(-1, kind);
            return Value::Null();
        default:
            return Value::Null();
        }
    }
    int64_t x = LogicOperand(a, kind), y = LogicOperand(b, kind);
    int64_t r = 0;
    switch (op) {
    case Op::And:
        r = x & y;
        break;
    case Op::Or:
        r = x | y;
        break;
    case Op::Xor:
        r = x ^ y;
        break;
    case Op::Eqv:
        r = ~(x ^ y);
        break;
    case Op::Imp:
        r = ~x | y;
        break;
    default:
        break;
    }
    return LogicResult(r, kind);
}

Value Negate(const Value& a) {
    switch (a.type()) {
    case Type::Null:
        return a;
    case Type::Empty:
        return Value::Integer(0);
    case Type::Boolean:
        return Value::Integer(a.boolean() ? 1 : 0);
    case Type::Byte:
        return Value::Integer(int16_t(-int(a.byte())));
    case Type::Integer:
        return a.integer() == -32768 ? Value::Long(32768) : Value::Integer(int16_t(-a.integer()));
    case Type::Long:
        return a.lng() == INT32_MIN ? Value::Double(2147483648.0) : Value::Long(-a.lng());
    case Type::Single:
        return Value::Single(-a.single());
    case Type::Double:
        return Value::Double(-a.dbl());
    case Type::Currency:
        return Value::Currency(-a.currency());
    case Type::Date:
        return DateResult(-a.dbl());
    case Type::String:
        return Value::Double(-ToDbl(a));
    default:
        Fail(kTypeMismatch);
    }
}

Value NotOp(const Value& a) {
    switch (a.type()) {
    case Type::Null:
        return a;
    case Type::Boolean:
        return Value::Bool(!a.boolean());
    case Type::Empty:
        return Value::Integer(-1);
    case Type::Byte:
        return Value::Byte(uint8_t(~a.byte()));
    case Type::Integer:
        return Value::Integer(int16_t(~a.integer()));
    case Type::String:
        if (SameName(a.str(), "True")) return Value::Bool(false);
        if (SameName(a.str(), "False")) return Value::Bool(true);
        return Value::Long(~ToLng(a));
    default:
        return Value::Long(~ToLng(a));
    }
}

} // namespace vbs
