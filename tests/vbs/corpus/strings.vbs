' String functions.
s = "Hello, World"
WScript.Echo Len(s), Left(s, 5), Right(s, 5), Mid(s, 8), Mid(s, 8, 3), Mid(s, 50) = ""
WScript.Echo InStr(s, "o"), InStr(6, s, "o"), InStr(s, "z"), InStr(1, s, "WORLD", 1), InStr(s, "")
WScript.Echo InStrRev(s, "o"), InStrRev(s, "o", 8), InStrRev(s, "l", -1)
WScript.Echo Replace(s, "o", "0"), Replace(s, "O", "0", 1, -1, 1), Replace(s, "l", "L", 4, 1)
WScript.Echo "[" & Trim("  a b  ") & "]", "[" & LTrim("  a ") & "]", "[" & RTrim(" a  ") & "]", "[" & Trim(vbTab & "a") & "]" = "[" & vbTab & "a]"
WScript.Echo UCase("abcé"), LCase("ABCÉ"), StrReverse("abc"), Space(3) & "|", String(3, "x"), String(2, 65)
WScript.Echo StrComp("a", "B"), StrComp("a", "B", 1), StrComp("b", "b"), StrComp("B", "a")
WScript.Echo Asc("A"), Chr(66), AscW("é"), ChrW(8364) = Chr(128), AscW(Chr(128)), ChrW(1000)
a = Split("a,b,,c", ",")
WScript.Echo UBound(a), a(0), a(2) = "", a(3)
a = Split("a b c")
WScript.Echo UBound(a), Join(a, "+"), Join(a)
WScript.Echo UBound(Split("a,b,c", ",", 2)), Split("a,b,c", ",", 2)(1)
WScript.Echo Join(Filter(Array("apple", "pear", "grape"), "ap")), Join(Filter(Array("apple", "pear"), "ap", False))
WScript.Echo Len(Null) & "|", IsNull(Left(Null, 1)), IsNull(UCase(Null)), "a" < "b", "B" < "a", "10" < "9"
On Error Resume Next
x = Mid(s, 0)
WScript.Echo Err.Number
Err.Clear
x = Left(s, -1)
WScript.Echo Err.Number
Err.Clear
x = Asc("")
WScript.Echo Err.Number
Err.Clear
x = Replace(Null, "a", "b")
WScript.Echo Err.Number, IsEmpty(x)
