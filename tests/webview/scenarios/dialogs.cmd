# showModalDialog: the dialog blocks its opener until it closes; commands act on the
# innermost open window; dialogs nest.

mkdir C:\Dlg
import pages/opener.htt C:\Dlg\opener.htt
import pages/help.html C:\Dlg\help.html
import pages/inner.html C:\Dlg\inner.html
file C:\Dlg\desktop.ini "[ExtShellFolderViews]<CRLF>Default={5984FFE0-28D4-11CF-AE66-08002B2E1262}<CRLF>[{5984FFE0-28D4-11CF-AE66-08002B2E1262}]<CRLF>PersistMoniker=file://opener.htt"
attrib C:\Dlg +R
open C:\Dlg
click aShowHelp
title
window
text spnArg
click aNested
title
window
text spnInner
click aClose
title
text spnArg
click btnClose
title
text spnLog
open C:\WINDOWS
boxes
