# Drive C:'s size and free space are the machine's: a disk of Windows ME's day until set, the
# free space taken by what is written (in whole 4 KB clusters) and given back by deletes.

mkdir C:\Probe
import pages/probe.htt C:\Probe\probe.htt
file C:\Probe\desktop.ini "[ExtShellFolderViews]<CRLF>Default={5984FFE0-28D4-11CF-AE66-08002B2E1262}<CRLF>[{5984FFE0-28D4-11CF-AE66-08002B2E1262}]<CRLF>PersistMoniker=file://probe.htt"
attrib C:\Probe +R
dir ::{20D04FE0-3AEA-1069-A2D8-08002B30309D}
open C:\Probe
type taCode CreateObject("Scripting.FileSystemObject").GetDrive("C:").TotalSize & " " & CreateObject("Scripting.FileSystemObject").GetDrive("C:").FreeSpace
click btnEval
text spnOut
type taCode CreateObject("Scripting.FileSystemObject").CreateTextFile("C:\Probe\big.txt").Write(String(10000, "x"))
click btnExec
type taCode CreateObject("Scripting.FileSystemObject").GetDrive("C:").FreeSpace
click btnEval
text spnOut
type taCode CreateObject("Scripting.FileSystemObject").DeleteFile("C:\Probe\big.txt")
click btnExec
type taCode CreateObject("Scripting.FileSystemObject").GetDrive("C:").FreeSpace
click btnEval
text spnOut
drive C 2000000000 1000000000
dir ::{20D04FE0-3AEA-1069-A2D8-08002B30309D}
type taCode CreateObject("Scripting.FileSystemObject").GetDrive("C:").TotalSize & " " & CreateObject("Scripting.FileSystemObject").GetDrive("C:").FreeSpace
click btnEval
text spnOut
drive D 1000 10
drive C 1000 2000
