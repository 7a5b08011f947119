# setTimeout, clearTimeout and setInterval on the window's clock.

mkdir C:\Timers
import pages/timers.htt C:\Timers\timers.htt
file C:\Timers\desktop.ini "[ExtShellFolderViews]<CRLF>Default={5984FFE0-28D4-11CF-AE66-08002B2E1262}<CRLF>[{5984FFE0-28D4-11CF-AE66-08002B2E1262}]<CRLF>PersistMoniker=file://timers.htt"
attrib C:\Timers +S
open C:\Timers
text spnLog
wait 299
text spnLog
wait 1
text spnLog
wait 300
text spnLog
click aCancel
wait 5000
text spnLog
click aBad
errors
