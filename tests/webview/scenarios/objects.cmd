# The machine's scripting objects on a page: the registry, files, and what would reach the
# desktop (Popup, Run, RefreshMenu), recorded.

mkdir C:\Objects
import pages/objects.htt C:\Objects\objects.htt
file C:\Objects\desktop.ini "[ExtShellFolderViews]<CRLF>Default={5984FFE0-28D4-11CF-AE66-08002B2E1262}<CRLF>[{5984FFE0-28D4-11CF-AE66-08002B2E1262}]<CRLF>PersistMoniker=file://objects.htt"
attrib C:\Objects +R
open C:\Objects
click aReg
text spnOut
reg HKCU\Software\Tolvane\FolderHtt\Debug
click aFiles
text spnOut
click aDesktop
text spnOut
boxes
runs
runs
answer OK
click aDesktop
wait 2999
text spnOut
wait 1
text spnOut
boxes
click aUnknown
errors
click aAsk
text spnOut
input Ann Smith
click aAsk
text spnOut
answer Cancel
click aAsk
text spnOut
boxes
