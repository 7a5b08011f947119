' The folder view template's pure helpers, run by helpers.sh after the template's own text of
' them: sizes across the boundaries of their table, attribute letters, the day words, the
' cleaning of the text preview and the patterns of file specifications.
Dim v
For Each v In Array(0, 1, 1023, 1024, 1536, 10238, 10239, 10240, 1048575, 1048576, 1048577, 5767168, 10465759, 10465760, 10485760, 1073741824)
	WScript.Echo v & " " & FormatBytes(v)
Next
For Each v In Array("RHSA", "A", "R", "H", "S", "SHRA", "C", "", "a")
	WScript.Echo "[" & v & "] " & FormatAttribs(v)
Next

Sub ShowDay(d)
	WScript.Echo Words(GetDandT(d), d) & " | " & Words(GetCreateDandT(d), d)
End Sub

Function Words(s, d)
	Words = Replace(Replace(Replace(s, FormatDateTime(d, vbLongTime), "TIME"), FormatDateTime(d, vbLongDate), "DATE"), vbCrLf, "\r\n")
End Function

ShowDay Now
ShowDay Now - 1
ShowDay Now + 1
ShowDay DateSerial(Year(Date), Month(Date), Day(Date)) + TimeSerial(0, 0, 1)
ShowDay DateSerial(Year(Date), Month(Date), Day(Date)) - TimeSerial(0, 0, 1)
ShowDay DateSerial(2001, 5, 12) + TimeSerial(10, 30, 0)
WScript.Echo GetDandT(DateSerial(2001, 5, 12) + TimeSerial(10, 30, 0))
WScript.Echo "[" & GetDandT("not a date") & "]"
WScript.Echo EscapeHtml("<img src='x' onerror=""y"">&amp;")
WScript.Echo "[" & Replace(Replace(CleanString("a" & vbTab & "b" & Chr(1) & Chr(127) & Chr(128) & Chr(233) & vbCr & vbLf & " ~" & Chr(31)), vbCrLf, "\r\n"), Chr(127), "<127>") & "]"
For Each v In Array("*", "txt", "a?c", "ab*cd", "", "report", "*x", "a.b")
	WScript.Echo v & " -> " & FileSpecPattern(v)
Next
