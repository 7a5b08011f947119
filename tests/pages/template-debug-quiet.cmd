# With Debug "Yes" the ordinary use of every part of the template raises no error report:
# selections of each kind, previews, the boxes, the command panel, the Goto pane, the
# attribute toggle, drives, the special folders.
open C:\Program Files\Calyras Webview Setup
answer No
click aInstall
boxes
setreg HKCU\Software\Tolvane\FolderHtt\Debug Yes
setreg HKCU\Software\Tolvane\FolderHtt\AutoSize Yes
mkdir C:\Data\Sub
mkdir C:\Data\Target
file C:\Data\Target\report.txt x
file C:\Data\a.txt hello
file C:\Data\song.mp3 ID3
file C:\Data\pic.bmp BM
file C:\Data\empty.txt ""
import data/small.cab C:\Data\small.cab
import data/to-file.lnk C:\Data\to file.lnk
import data/to-nothing.lnk C:\Data\to nothing.lnk
open C:\Data
select a.txt
wait 1000
click taTextPreview
select song.mp3
click cbAudioMediaPreview
click cbAudioMediaPreview
select pic.bmp
wait 1000
select empty.txt
wait 1000
select small.cab
select Sub
select "to file.lnk"
select "to nothing.lnk"
wait 4000
select a.txt song.mp3
select
click cbSetWrap
dblclick spnIconbanner
click spnRecentFoldersHeader
dblclick spnIconbanner
click aSelectSelectToggle
click bSelect
click bUnselect
select a.txt
click aAttrib
click aAttrib
open ::{20D04FE0-3AEA-1069-A2D8-08002B30309D}
select (C:)
wait 500
select (A:)
select
open C:\
wait 500
open C:\WINDOWS\Desktop
open C:\My Documents
open C:\Data
boxes
errors
