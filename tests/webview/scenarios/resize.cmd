# The resizing routine learns the window's frame: the first resize with both numbers 0
# takes two resizes, keeps the width and leaves the pane short by the frame; the next fits
# at the first attempt.

mkdir C:\Resize
import pages/resize.htt C:\Resize\resize.htt
file C:\Resize\desktop.ini "[ExtShellFolderViews]<CRLF>Default={5984FFE0-28D4-11CF-AE66-08002B2E1262}<CRLF>[{5984FFE0-28D4-11CF-AE66-08002B2E1262}]<CRLF>PersistMoniker=file://resize.htt"
attrib C:\Resize +R
open C:\Resize
window
text spnLog
click aGrow
window
text spnLog
click aAgain
window
text spnLog
errors
