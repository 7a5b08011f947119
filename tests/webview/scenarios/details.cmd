# What Explorer shows of items: display names without .lnk and .pif (and without the
# extensions of registered types once HideFileExt is 1), a .pif's program, the further details
# columns (a shortcut's comment, a folder's tip, MP3 tags, a document's summary properties,
# what a scenario gives an item).

mkdir C:\Items
import pages/details.htt C:\Items\details.htt
file C:\Items\desktop.ini "[ExtShellFolderViews]<CRLF>Default={5984FFE0-28D4-11CF-AE66-08002B2E1262}<CRLF>[{5984FFE0-28D4-11CF-AE66-08002B2E1262}]<CRLF>PersistMoniker=file://details.htt"
attrib C:\Items +R
file C:\Items\notes.txt hello
file C:\Items\data.xyz raw
mkdir C:\Items\Photos.txt
mkdir C:\Items\Tipped
file C:\Items\Tipped\desktop.ini "[.ShellClassInfo]<CRLF>InfoTip=Pictures of the harbour<CRLF>"
attrib C:\Items\Tipped +R
import data/edit.pif C:\Items\Editor.pif
import data/song.mp3 C:\Items\song.mp3
import data/report.doc C:\Items\report.doc
property C:\Items\report.doc "Comment File" C:\Items\notes.txt
property C:\Items\data.xyz Author Bo Ek
open C:\Items
type taCode Set s = CreateObject("WScript.Shell").CreateShortcut("C:\Items\Notes shortcut.lnk") : s.TargetPath = "C:\Items\notes.txt" : s.Description = "Read me first" : s.Save
click btnExec
refresh
ls
type taCode FileList.Folder.ParseName("Editor.pif").Name & " | " & FileList.Folder.ParseName("Editor.pif").Path & " | " & FileList.Folder.ParseName("Editor.pif").GetLink.Path
click btnEval
text spnOut
type taCode FileList.Folder.ParseName("Notes shortcut.lnk").Name & " | " & More("Notes shortcut.lnk") & FileList.Folder.ParseName("Notes shortcut").GetLink.Description
click btnEval
text spnOut
type taCode More("Tipped")
click btnEval
text spnOut
type taCode More("song.mp3")
click btnEval
text spnOut
type taCode More("report.doc")
click btnEval
text spnOut
type taCode More("data.xyz")
click btnEval
text spnOut
type taCode Len(More("notes.txt"))
click btnEval
text spnOut
select "Notes shortcut"
selection
setreg HKCU\Software\Microsoft\Windows\CurrentVersion\Explorer\Advanced\HideFileExt 1 REG_DWORD
refresh
ls
type taCode FileList.Folder.ParseName("notes.txt").Name & " | " & FileList.Folder.ParseName("notes").Path
click btnEval
text spnOut
property C:\Items\absent.doc Author Nobody
errors
