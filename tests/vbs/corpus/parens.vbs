' Members of a parenthesised expression: a constructor that returns Me, an object in parentheses.
Class Person
  Public Name
  Private Sub Class_Initialize : Name = "nobody" : End Sub
  Public Function Init(n) : Name = n : Set Init = Me : End Function
  Public Function Self() : Set Self = Me : End Function
End Class
WScript.Echo (New Person).Name, (New Person).Init("Ann").Name
x = (New Person).Init("Al").Name : WScript.Echo x
Dim p : Set p = (New Person).Init("Bob")
WScript.Echo p.Name, (p).Name, Len((p).Name), (p).Self.Name
If (p).Name = "Bob" Then WScript.Echo "if"
p.Init "Cy"
WScript.Echo p.Name, UCase((New Person).Init("dee").Name)
With (New Person).Init("Eve") : WScript.Echo .Name : End With
p.Init("Fay").Name = "Gus"
WScript.Echo p.Name
