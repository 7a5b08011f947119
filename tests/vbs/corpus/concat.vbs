' Appending to a variable changes only that variable, whatever shares its text.
Dim t, u, a(1)
t = "ab" : u = t : t = t & "c" : WScript.Echo t, u
t = t & t : WScript.Echo t
t = t & Null : WScript.Echo t
t = t & 1 & True : WScript.Echo t
a(0) = "x" : t = a(0) : t = t & "y" : WScript.Echo a(0), t
n = 5 : n = n & "!" : WScript.Echo n, TypeName(n)
Sub AddTo(ByRef s) : s = s & "+" : End Sub
Sub AddToVal(ByVal s) : s = s & "-" : End Sub
u = "q" : AddTo u : AddToVal u : WScript.Echo u
' Two strings made from one text each keep their own ending.
t = "base" : u = t & "-1" : v = t & "-2" : w = u & "!" : WScript.Echo t, u, v, w, u & "?", w
t = "p" : t = t + "q" + t : a(1) = "e" : a(1) = a(1) & a(1) & "f" : WScript.Echo t, a(1)
