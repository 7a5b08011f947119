# Links to pages, folders and namespace paths; Back; unload before each move; a script
# error answered No stops the page's scripts.

mkdir C:\Nav\Sub
import pages/nav.htt C:\Nav\nav.htt
import pages/page.html C:\Nav\page.html
file C:\Nav\shot.bmp BM
file C:\Nav\desktop.ini "[ExtShellFolderViews]<CRLF>Default={5984FFE0-28D4-11CF-AE66-08002B2E1262}<CRLF>[{5984FFE0-28D4-11CF-AE66-08002B2E1262}]<CRLF>PersistMoniker=file://nav.htt"
attrib C:\Nav +R
file C:\Nav\Sub\desktop.ini "[ExtShellFolderViews]<CRLF>Default={5984FFE0-28D4-11CF-AE66-08002B2E1262}<CRLF>[{5984FFE0-28D4-11CF-AE66-08002B2E1262}]<CRLF>PersistMoniker=file://..\nav.htt"
attrib C:\Nav\Sub +R
open C:\Nav
title
click aPage
title
location
image imgShot
image imgGone
click aBack
title
click aScript
title
location
back
title
click aMissing
notes
click aWeb
runs
title
click aComputer
location
back
answer No
click aBroken
click aBroken
errors
close
boxes
