# Inline handlers, handlers bound by name, GetRef, hover colours, message boxes and errors.

mkdir "C:\R&D's files"
import pages/events.htt "C:\R&D's files\view.htt"
file "C:\R&D's files\desktop.ini" "[ExtShellFolderViews]<CRLF>Default={5984FFE0-28D4-11CF-AE66-08002B2E1262}<CRLF>[{5984FFE0-28D4-11CF-AE66-08002B2E1262}]<CRLF>PersistMoniker=file://view.htt<CRLF>"
attrib "C:\R&D's files" +R
open "C:\R&D's files"
title
html spnName
attr spnName css.color
text spnTitle
visible spnHidden
text spnHidden
hover aSwap
attr aSwap css.color
outer aSwap
leave aSwap
attr aSwap style.color
click aSwap
location
click aCount
click aCount
text spnName
click aBound
text spnName
click aBind
click aBound
text spnName
click aCount
click aUnbind
click aBound
text spnName
answer No
click aAsk
text spnName
click aAsk
text spnName
click cbBox
text spnName
attr cbBox checked
type txtName "Ann <b>"
blur txtName
text spnName
click aBroken
errors
open C:\WINDOWS
boxes
