# The machine's clock: a set start, moved by wait, read by the scripts' date functions and by
# the files that scripts and set-up commands write; touch gives a file a date.

clock 2001-05-12 10:30:00
clock
mkdir C:\Probe
import pages/probe.htt C:\Probe\probe.htt
file C:\Probe\desktop.ini "[ExtShellFolderViews]<CRLF>Default={5984FFE0-28D4-11CF-AE66-08002B2E1262}<CRLF>[{5984FFE0-28D4-11CF-AE66-08002B2E1262}]<CRLF>PersistMoniker=file://probe.htt"
attrib C:\Probe +R
open C:\Probe
type taCode Now & " | " & Date & " | " & Time & " | " & Timer
click btnEval
text spnOut
wait 61500
click btnEval
text spnOut
# A timer's code sees the time at which it falls due.
type taCode window.setTimeout("spnB.innerText = Time", 1500, "VBScript") > 0
click btnEval
wait 2000
text spnB
type taCode CreateObject("Scripting.FileSystemObject").CreateTextFile("C:\Probe\made.txt").Write("x")
click btnExec
type taCode CreateObject("Scripting.FileSystemObject").GetFile("C:\Probe\made.txt").DateCreated & " | " & CreateObject("Scripting.FileSystemObject").GetFile("C:\Probe\made.txt").DateLastModified
click btnEval
text spnOut
# Rewritten an hour later: made stays, modified moves.
wait 3600000
type taCode CreateObject("Scripting.FileSystemObject").OpenTextFile("C:\Probe\made.txt", 8).Write("y")
click btnExec
type taCode CreateObject("Scripting.FileSystemObject").GetFile("C:\Probe\made.txt").DateCreated & " | " & CreateObject("Scripting.FileSystemObject").GetFile("C:\Probe\made.txt").DateLastModified
click btnEval
text spnOut
# touch: modified by default, or the date named; a rename keeps the creation date.
file C:\Probe\old.txt x
touch C:\Probe\old.txt 2001-05-11 09:15:00
touch C:\Probe\old.txt 2000-01-01 created
touch C:\Probe\old.txt 2001-05-10 accessed
type taCode CreateObject("Scripting.FileSystemObject").MoveFile "C:\Probe\old.txt", "C:\Probe\older.txt"
click btnExec
type taCode CreateObject("Scripting.FileSystemObject").GetFile("C:\Probe\older.txt").DateCreated & " | " & CreateObject("Scripting.FileSystemObject").GetFile("C:\Probe\older.txt").DateLastModified & " | " & CreateObject("Scripting.FileSystemObject").GetFile("C:\Probe\older.txt").DateLastAccessed
click btnEval
text spnOut
type taCode CreateObject("Shell.Application").NameSpace("C:\Probe").ParseName("older.txt").ModifyDate
click btnEval
text spnOut
# A file made anew under a name does not inherit the old one's creation date.
type taCode CreateObject("Scripting.FileSystemObject").DeleteFile "C:\Probe\older.txt"
click btnExec
file C:\Probe\older.txt again
type taCode CreateObject("Scripting.FileSystemObject").GetFile("C:\Probe\older.txt").DateCreated
click btnEval
text spnOut
touch C:\Probe\missing.txt 2001-01-01
touch C:\Probe\older.txt 2001-02-30
touch C:\Probe\older.txt 2001-01-01 born
clock 12.5.2001
clock
errors
