# The measures the resizing routine reads: pane sizes, scroll height, the screen, the
# window's frame and resizeTo.

mkdir C:\Panes
import pages/panes.htt C:\Panes\panes.htt
file C:\Panes\desktop.ini "[ExtShellFolderViews]<CRLF>Default={5984FFE0-28D4-11CF-AE66-08002B2E1262}<CRLF>[{5984FFE0-28D4-11CF-AE66-08002B2E1262}]<CRLF>PersistMoniker=file://panes.htt"
attrib C:\Panes +R
open C:\Panes
window
text spnLog
click aTall
text spnLog
visible objThumbnail
measure divBanner
click aGrow
window
text spnLog
resize 800 300
click aMeasure
text spnLog
frame 10 60 20
click aMeasure
text spnLog
screen 1280 994
click aMeasure
text spnLog
