' Dates and times, and number formatting, with English (United States) settings.
Dim d : d = DateSerial(2003, 1, 31)
WScript.Echo d, Year(d), Month(d), Day(d), Weekday(d), TypeName(d)
WScript.Echo DateSerial(2003, 14, 1), DateSerial(99, 1, 1), DateSerial(2003, 3, 0), TimeSerial(25, 0, 0)
WScript.Echo #1/2/2003 3:04:05 PM#, Hour(#3:04:05 PM#), Minute(#3:04:05 PM#), Second(#3:04:05 PM#)
WScript.Echo DateAdd("m", 1, d), DateAdd("d", 30, d), DateAdd("yyyy", -1, d), DateAdd("h", 36, d)
WScript.Echo DateValue("1/2/2003"), TimeValue("1/2/2003 10:30:00"), CDate("10:30 PM")
WScript.Echo MonthName(2), MonthName(2, True), WeekdayName(1), WeekdayName(2, True)
WScript.Echo FormatDateTime(d, 1), FormatDateTime(d, 2), FormatDateTime(#3:04:05 PM#, 3), FormatDateTime(#3:04:05 PM#, 4)
WScript.Echo FormatNumber(1234.5678), FormatNumber(1234.5678, 1), FormatNumber(0.5, 0), FormatNumber(-3.5, 2, , -1)
WScript.Echo FormatNumber(0.25, 2, 0), FormatNumber(1234567, 0, , , 0), FormatCurrency(1234.5), FormatCurrency(-5)
WScript.Echo FormatPercent(0.256), FormatPercent(0.5, 0), Round(2.5), Round(3.5), Round(0.125, 2), Round(-2.5)
WScript.Echo #12/31/1899# - 1, CDbl(#1/1/2000 12:00:00 PM#), #1/1/2000# < #1/2/2000#
WScript.Echo CDate(CDbl(#1/1/100 6:00 PM#)), CDbl(#1/1/100 6:00 PM#), Year(-657434.5), CDate(CDbl(#12/31/9999 11:59:59 PM#))
On Error Resume Next
x = CDate(-657435) : WScript.Echo Err.Number : Err.Clear
x = CDate(2958466) : WScript.Echo Err.Number : Err.Clear
x = #12/31/9999# + 1 : WScript.Echo Err.Number
