' Escape and Unescape.
WScript.Echo Escape("a b&c/" & Chr(128)), Unescape("%41%20b%u20AC") = "A b" & Chr(128)
WScript.Echo Escape(Chr(0) & "x"), Len(Unescape("%00")), Asc(Unescape("%00"))
