# Item info tips: the host's generic tips ("Type:", "Free", "Location:") dropped, a folder's
# own tip kept, comment files (the text between the first ">" and the next "<", escaped;
# none without a ">", none for a file that is gone) before the host's tip; the further
# properties of an MP3 file (Comments without a colon); a .pif's program.
open C:\Program Files\Calyras Webview Setup
answer No
click aInstall
boxes
mkdir C:\Data\Tipped
file C:\Data\Tipped\desktop.ini "[.ShellClassInfo]<CRLF>InfoTip=Pictures of the harbour<CRLF>"
attrib C:\Data\Tipped +R
file C:\Data\notes.txt hello
file C:\Data\report.doc figures
file C:\Data\plans.doc plans
file C:\Data\old.doc old
file C:\Data\report.htm "<html>Figures & plans for 'next' year</html>"
file C:\Data\bare.htm "no tags & nothing"
property C:\Data\report.doc "Comment File" C:\Data\report.htm
property C:\Data\plans.doc "Comment File" C:\Data\bare.htm
property C:\Data\old.doc "Comment File" C:\Data\gone.htm
import ../webview/scenarios/data/song.mp3 C:\Data\song.mp3
import ../webview/scenarios/data/edit.pif C:\Data\Editor.pif
file C:\WINDOWS\COMMAND\EDIT.COM program
open C:\Data
select notes.txt
visible spnTooltip
select Tipped
html spnTooltip
visible spnTooltip
select report.doc
html spnTooltip
visible spnTooltip
html spnMoreProperty
select plans.doc
visible spnTooltip
select old.doc
visible spnTooltip
select song.mp3
html spnMoreProperty
visible spnMoreProperty
select Editor
html spnDescription
html spnExtraProperty
open C:\Data\Tipped
html spnTooltip
errors
boxes
