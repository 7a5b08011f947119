// Builtins: dates and times, and the Format functions (over vbs::rt's regional settings).
#include <chrono>
#include <cmath>
#include <ctime>

#include "lib.h"
#include "vbs/rt/dates.h"
#include "vbs/rt/locale.h"
#include "vbs/rt/numbers.h"

namespace vbs {

using namespace lib;

namespace {

// The local time as an OLE date, to the second; and the seconds since midnight, to the
// hundredth.
void LocalNow(Interp& in, double& date, double& secs) {
    Host wall;
    double now = in.host ? in.host->Now() : wall.Now();
    double day = std::floor(now);
    auto ms = static_cast<int64_t>(std::llround((now - day) * 86400000.0));
    if (ms >= 86400000) ms = 86399999;
    double tod = 0;
    rt::TimeFromParts(int(ms / 3600000), int(ms / 60000 % 60), int(ms / 1000 % 60), tod);
    date = day + tod;
    secs = double(ms / 1000) + double(ms % 1000 / 10) / 100.0;
}

Value NowF(Interp& in, Args) {
    double d, s;
    LocalNow(in, d, s);
    return Value::Date(d);
}
Value DateF(Interp& in, Args) {
    double d, s;
    LocalNow(in, d, s);
    return Value::Date(std::floor(d));
}
Value TimeF(Interp& in, Args) {
    double d, s;
    LocalNow(in, d, s);
    return Value::Date(d - std::floor(d));
}
Value TimerF(Interp& in, Args) {
    double d, s;
    LocalNow(in, d, s);
    return Value::Single(float(s));
}

Value DateSerialF(Interp&, Args a) {
    if (IsNullArg(a, 0) || IsNullArg(a, 1) || IsNullArg(a, 2)) return Value::Null();
    double out;
    if (!rt::DateFromParts(ToInt(Arg(a, 0)), ToInt(Arg(a, 1)), ToInt(Arg(a, 2)), out))
        Fail(kIllegalCall);
    return Value::Date(out);
}

Value TimeSerialF(Interp&, Args a) {
    if (IsNullArg(a, 0) || IsNullArg(a, 1) || IsNullArg(a, 2)) return Value::Null();
    double out;
    if (!rt::TimeFromParts(ToInt(Arg(a, 0)), ToInt(Arg(a, 1)), ToInt(Arg(a, 2)), out))
        Fail(kIllegalCall);
    return Value::Date(out);
}

Value DateValueF(Interp&, Args a) {
    Value v = Arg(a, 0);
    if (v.isNull()) return v;
    return Value::Date(std::trunc(ToDate(v)));
}

Value TimeValueF(Interp&, Args a) {
    Value v = Arg(a, 0);
    if (v.isNull()) return v;
    double d = ToDate(v);
    return Value::Date(std::fabs(d - std::trunc(d)));
}

// Year ... Second of a date argument; Null gives Null.
Value Part(Args a, int which) {
    Value v = Arg(a, 0);
    if (v.isNull()) return v;
    double d = ToDate(v);
    int p[6];
    rt::SplitDate(d, p[0], p[1], p[2], p[3], p[4], p[5]);
    return Value::Integer(int16_t(p[which]));
}
Value YearF(Interp&, Args a) {
    return Part(a, 0);
}
Value MonthF(Interp&, Args a) {
    return Part(a, 1);
}
Value DayF(Interp&, Args a) {
    return Part(a, 2);
}
Value HourF(Interp&, Args a) {
    return Part(a, 3);
}
Value MinuteF(Interp&, Args a) {
    return Part(a, 4);
}
Value SecondF(Interp&, Args a) {
    return Part(a, 5);
}

int FirstDay(Args a, size_t i) {
    int32_t f = Has(a, i) ? Lng(a, i) : 1;
    if (f < 0 || f > 7) Fail(kIllegalCall);
    if (f == 0) f = CurLocale().firstDayOfWeek;
    return f;
}

int FirstWeek(Args a, size_t i) {
    int32_t f = Has(a, i) ? Lng(a, i) : 1;
    if (f < 0 || f > 3) Fail(kIllegalCall);
    if (f == 0) f = CurLocale().firstWeekOfYear;
    return f;
}

Value WeekdayF(Interp&, Args a) {
    Value v = Arg(a, 0);
    int first = FirstDay(a, 1);
    if (v.isNull()) return v;
    return Value::Integer(int16_t(rt::Weekday(ToDate(v), first)));
}

Value WeekdayNameF(Interp&, Args a) {
    int32_t n = Lng(a, 0);
    bool abbr = Has(a, 1) && ToBoolean(Arg(a, 1));
    int first = FirstDay(a, 2);
    std::string s = rt::WeekdayName(n, abbr, first, CurLocale());
    if (s.empty()) Fail(kIllegalCall);
    return Value(s);
}

Value MonthNameF(Interp&, Args a) {
    int32_t n = Lng(a, 0);
    bool abbr = Has(a, 1) && ToBoolean(Arg(a, 1));
    std::string s = rt::MonthName(n, abbr, CurLocale());
    if (s.empty()) Fail(kIllegalCall);
    return Value(s);
}

Value DateAddF(Interp&, Args a) {
    std::string iv = Str(a, 0);
    Value n = Arg(a, 1), d = Arg(a, 2);
    if (n.isNull() || d.isNull()) return Value::Null();
    double out;
    if (!rt::DateAdd(iv, ToDbl(n), ToDate(d), out)) Fail(kIllegalCall);
    return Value::Date(out);
}

Value DateDiffF(Interp&, Args a) {
    std::string iv = Str(a, 0);
    Value d1 = Arg(a, 1), d2 = Arg(a, 2);
    int fd = FirstDay(a, 3), fw = FirstWeek(a, 4);
    if (d1.isNull() || d2.isNull()) return Value::Null();
    double out;
    if (!rt::DateDiff(iv, ToDate(d1), ToDate(d2), fd, fw, out)) Fail(kIllegalCall);
    if (out >= -2147483648.0 && out <= 2147483647.0) return Value::Long(int32_t(out));
    return Value::Double(out);
}

Value DatePartF(Interp&, Args a) {
    std::string iv = Str(a, 0);
    Value d = Arg(a, 1);
    int fd = FirstDay(a, 2), fw = FirstWeek(a, 3);
    if (d.isNull()) return d;
    int out;
    if (!rt::DatePart(iv, ToDate(d), fd, fw, out)) Fail(kIllegalCall);
    return Value::Integer(int16_t(out));
}

int Tristate(Args a, size_t i) {
    if (!Has(a, i)) return rt::kUseDefault;
    int32_t t = Lng(a, i);
    if (t < -2 || t > 0) Fail(kIllegalCall);
    return t;
}

using NumFormatter = std::string (*)(double, int, int, int, int, const rt::Locale&);

Value FormatWith(Interp& in, Args a, NumFormatter fmt) {
    Value v = Arg(a, 0);
    if (v.isNull()) return v;
    int digits = Has(a, 1) ? Lng(a, 1) : -1;
    if (digits < -1 || digits > 255) Fail(kIllegalCall);
    double d = ToDbl(v);
    return Text(in, fmt(d, digits, Tristate(a, 2), Tristate(a, 3), Tristate(a, 4), CurLocale()));
}
Value FormatNumberF(Interp& in, Args a) {
    return FormatWith(in, a, rt::FormatNumber);
}
Value FormatCurrencyF(Interp& in, Args a) {
    return FormatWith(in, a, rt::FormatCurrency);
}
Value FormatPercentF(Interp& in, Args a) {
    return FormatWith(in, a, rt::FormatPercent);
}

Value FormatDateTimeF(Interp&, Args a) {
    Value v = Arg(a, 0);
    int32_t f = Has(a, 1) ? Lng(a, 1) : 0;
    if (f < 0 || f > 4) Fail(kIllegalCall);
    if (v.isNull()) return v;
    return Value(rt::FormatDateTime(ToDate(v), f, CurLocale()));
}

} // namespace

double Host::Now() {
    auto now = std::chrono::system_clock::now();
    std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm tm{};
    localtime_r(&t, &tm);
    double day = 0, tod = 0;
    rt::DateFromParts(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, day);
    rt::TimeFromParts(tm.tm_hour, tm.tm_min, tm.tm_sec, tod);
    auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() %
        1000;
    return day + tod + double(ms) / 86400000.0;
}

const Builtin kDateBuiltins[] = {
    {"Now", NowF, 0, 0},
    {"Date", DateF, 0, 0},
    {"Time", TimeF, 0, 0},
    {"Timer", TimerF, 0, 0},
    {"DateSerial", DateSerialF, 3, 3},
    {"TimeSerial", TimeSerialF, 3, 3},
    {"DateValue", DateValueF, 1, 1},
    {"TimeValue", TimeValueF, 1, 1},
    {"Year", YearF, 1, 1},
    {"Month", MonthF, 1, 1},
    {"Day", DayF, 1, 1},
    {"Hour", HourF, 1, 1},
    {"Minute", MinuteF, 1, 1},
    {"Second", SecondF, 1, 1},
    {"Weekday", WeekdayF, 1, 2},
    {"WeekdayName", WeekdayNameF, 1, 3},
    {"MonthName", MonthNameF, 1, 2},
    {"DateAdd", DateAddF, 3, 3},
    {"DateDiff", DateDiffF, 3, 5},
    {"DatePart", DatePartF, 2, 4},
    {"FormatNumber", FormatNumberF, 1, 5},
    {"FormatCurrency", FormatCurrencyF, 1, 5},
    {"FormatPercent", FormatPercentF, 1, 5},
    {"FormatDateTime", FormatDateTimeF, 1, 2},
    {nullptr, nullptr, 0, 0},
};

} // namespace vbs
