' The vbs runner's CreateObject gives the machine's scripting objects.
Set sh = CreateObject("Wscript.shell")
WScript.Echo sh.RegRead("HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\ProgramFilesDir")
Set fso = CreateObject("Scripting.FileSystemObject")
WScript.Echo fso.GetFolder("C:\Program Files").ShortName, fso.FileExists("C:\WINDOWS\Web\Folder.htt")
WScript.Echo CreateObject("Shell.Application").NameSpace(38).Self.Path
sh.Run "notepad.exe", 7, False
On Error Resume Next
Set x = CreateObject("No.Such.Object")
WScript.Echo Err.Number
