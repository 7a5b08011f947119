# Settings read at load: wrap and autoplay on only for the exact text "Yes"; Debug shows the
# error report, "yes" does not.
open C:\Program Files\Calyras Webview Setup
answer No
click aInstall
boxes
mkdir C:\Data
setreg HKCU\Software\Tolvane\FolderHtt\WrapText yes
setreg HKCU\Software\Tolvane\FolderHtt\AutoplayMedia YES
open C:\Data
attr taTextPreview wrap
attr cbSetWrap checked
attr cbVideoMediaPreview checked
state objAudioMediaPreview
setreg HKCU\Software\Tolvane\FolderHtt\WrapText Yes
setreg HKCU\Software\Tolvane\FolderHtt\AutoplayMedia Yes
refresh
attr taTextPreview wrap
attr cbSetWrap checked
attr cbVideoMediaPreview checked
attr cbAudioMediaPreview checked
select
state objVideoMediaPreview
state objAudioMediaPreview
# A help page that is gone: the failure is reported only with Debug "Yes".
del C:\WINDOWS\Web\CalyraHelp.html
setreg HKCU\Software\Tolvane\FolderHtt\Debug yes
refresh
click aShowHelp
boxes
setreg HKCU\Software\Tolvane\FolderHtt\Debug Yes
refresh
click aShowHelp
boxes
errors
