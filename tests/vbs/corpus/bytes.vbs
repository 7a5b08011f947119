' The byte functions work on the bytes of a string, two to a character, low byte first.
s = "abc"
WScript.Echo LenB(s), LenB(""), LenB(ChrB(65)), Len(ChrB(65)), LenB(LeftB(s, 3)), LenB(Null) & "|"
WScript.Echo LeftB(s, 2) = "a", LenB(LeftB(s, 2)), MidB(s, 3, 2) = "b", MidB(s, 3) = "bc", RightB(s, 2) = "c", LenB(RightB(s, 1))
WScript.Echo ChrB(65) & ChrB(0) = "A", LenB(ChrB(65) & ChrB(66)), AscW(ChrB(65) & ChrB(66)), AscW(ChrB(0) & ChrB(1))
WScript.Echo AscB("A"), AscB(ChrW(321)), AscB(ChrB(200)), AscB(MidB(ChrW(321), 2, 1)), Asc("A")
WScript.Echo InStrB(s, "b"), InStrB(s, ChrB(0)), InStrB(2, s, ChrB(0)), InStrB(s, "z"), InStrB(4, s, "c"), InStrB(s, "")
h = "" : For i = 1 To LenB(s) : h = h & Hex(AscB(MidB(s, i, 1))) & " " : Next : WScript.Echo h
x = "" : For Each c In Array(72, 0, 105, 0) : x = x & ChrB(c) : Next : WScript.Echo x, Len(x), LenB(x)
On Error Resume Next
x = ChrB(256) : WScript.Echo Err.Number : Err.Clear
x = AscB("") : WScript.Echo Err.Number : Err.Clear
x = MidB(s, 0) : WScript.Echo Err.Number
