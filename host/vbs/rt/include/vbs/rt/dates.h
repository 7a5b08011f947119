// Dates as VBScript keeps them: OLE automation dates, days since 1899-12-30 as a double whose
// fraction is the time of day. Before 1899-12-30 the whole part is negative and the fraction still
// counts forward from midnight (-1.25 is 1899-12-29 06:00).
//
// A false result means the caller raises the fitting runtime error (5 invalid procedure call or
// argument, 13 type mismatch). firstDayOfWeek is VBScript's 1 (Sunday) to 7; 0 (use the system's)
// is taken as Sunday here, so resolve it from Locale::firstDayOfWeek before calling.
// firstWeekOfYear is 1-3; 0 is taken as 1.
#pragma once

#include "vbs/rt/locale.h"

#include <string>
#include <string_view>

namespace vbs::rt {

constexpr double kMinDate = -657434.0;        // 100-01-01
constexpr double kMaxDate = 2958465.99999999; // 9999-12-31 23:59:59

// True for a number that is a date from 100-01-01 00:00:00 to 9999-12-31 23:59:59. The first
// day's times lie below kMinDate (-657434.75 is 18:00 of it), as the fraction counts forward.
inline bool DateInRange(double d) {
    return d > -657435.0 && d < 2958466.0;
}

// DateSerial: months and days carry over, years 0-29 are 2000-2029, 30-99 are 1930-1999.
bool DateFromParts(int y, int m, int d, double& out);
// TimeSerial: carries over into days (the result may be negative or above 1).
bool TimeFromParts(double h, double m, double s, double& out);
// Year, Month, Day, Hour, Minute, Second; the time is rounded to the nearest second.
void SplitDate(double date, int& y, int& mo, int& d, int& h, int& mi, int& s);
// The date part (DateValue: the whole days, toward zero as OLE counts them) and the time part
// (TimeValue: a time of day on 1899-12-30) of a date.
double DateOnly(double date);
double TimeOnly(double date);
// 1 .. 7 counted from firstDayOfWeek.
int Weekday(double date, int firstDayOfWeek);

// CDate, IsDate, DateValue and TimeValue of a string, read with the locale's order of day and
// month. Date literals (#12/31/1999#) are always read as English (United States): pass
// Locale::EnglishUS() for them whatever the regional settings.
bool ParseDate(std::string_view text, const Locale& loc, double& out);

// CStr of a Date: short date, then a blank and the long time when the time is not midnight; the
// time alone when the date part is 1899-12-30.
std::string DateToString(double date, const Locale& loc);
// 0 general (as DateToString), 1 long date, 2 short date, 3 long time, 4 short time ("HH:mm").
std::string FormatDateTime(double date, int namedFormat, const Locale& loc);
// Formats with a Windows date/time picture (d dd ddd dddd M MM MMM MMMM y yy yyyy h hh H HH m mm s
// ss t tt, '' quoting).
std::string FormatDatePicture(double date, std::string_view picture, const Locale& loc);

// Intervals: yyyy q m y d w ww h n s (any case). False for an unknown interval or a result
// outside 100-9999.
bool DateAdd(std::string_view interval, double number, double date, double& out);
bool DateDiff(std::string_view interval, double d1, double d2, int firstDayOfWeek,
              int firstWeekOfYear, double& out);
bool DatePart(std::string_view interval, double date, int firstDayOfWeek, int firstWeekOfYear,
              int& out);

// Empty text when the number is out of range (1-12, 1-7); the caller raises error 5.
std::string MonthName(int month, bool abbreviate, const Locale& loc);
std::string WeekdayName(int weekday, bool abbreviate, int firstDayOfWeek, const Locale& loc);

} // namespace vbs::rt
