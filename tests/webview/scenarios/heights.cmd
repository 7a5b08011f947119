# The heights a page reads: a short pane's content is less high than the pane, and a list of
# height 100% fills its pane, not the window.
mkdir C:\Heights
import pages/heights.htt C:\Heights\heights.htt
file C:\Heights\desktop.ini "[ExtShellFolderViews]<CRLF>Default={5984FFE0-28D4-11CF-AE66-08002B2E1262}<CRLF>[{5984FFE0-28D4-11CF-AE66-08002B2E1262}]<CRLF>PersistMoniker=file://heights.htt"
attrib C:\Heights +R
open C:\Heights
window
measure divFilelist
measure FileList
measure divBanner
measure divShort
resize 800 900
measure divFilelist
measure FileList
measure divShort
