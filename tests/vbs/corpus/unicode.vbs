' Strings of 16-bit code units: characters that code page 1252 lacks keep themselves.
a = ChrW(945) : b = ChrW(946) : p = ChrW(960)
WScript.Echo AscW(a), a = b, Len(a & "b"), AscW(Mid(a & p, 2, 1)), AscW(Right("x" & p, 1)), AscW(Left(p, 1))
WScript.Echo AscW(UCase(a)), AscW(LCase(ChrW(913))), StrComp(a, ChrW(913), 1), StrComp(a, ChrW(913)), InStr(1, "x" & ChrW(913), a, 1)
WScript.Echo AscW(StrReverse(p & "a")), UBound(Split("a" & p & "b", p)), AscW(Replace("a", "a", p)), InStrRev(p & "x" & p, p)
WScript.Echo Escape(p & "a" & Chr(233)), AscW(Unescape("%u03C0")), AscW(Unescape("%E9")), Unescape(Escape(a & b)) = a & b
WScript.Echo Asc(a), Asc(Chr(128)), AscW(Chr(128)), ChrW(8364) = Chr(128), AscW(CStr(p)), Len(ChrW(-10179) & ChrW(-8704))
WScript.Echo a < b, p > "z", Join(Array(a, b), p) = a & p & b, Filter(Array(a, b), b)(0) = b, AscW(Trim(" " & p & " "))
' The console shows the ANSI code page: "?" for a character that it lacks.
WScript.Echo "[" & a & "]"
' Text given to Execute and Eval keeps every character.
Execute "q = """ & p & a & """" : WScript.Echo AscW(q), AscW(Mid(q, 2)), AscW(Eval("""" & b & """")), Len(Eval("q & Chr(233)"))
' RegExp works on code units too.
Set re = New RegExp : re.Pattern = p & "+(" & a & ")" : re.Global = True : re.IgnoreCase = True
Set m = re.Execute("x" & p & p & ChrW(913) & "y")
WScript.Echo m.Count, m(0).FirstIndex, m(0).Length, AscW(m(0).SubMatches(0)), AscW(Right(re.Replace("z" & p & a, b), 1))
re.Pattern = "[\u03B1-\u03C9]" : WScript.Echo re.Test(ChrW(960)), re.Test("a"), re.Replace(ChrW(937), "-")
