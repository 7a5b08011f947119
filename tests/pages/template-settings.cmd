# Settings read at load: with no settings key at all the defaults and no error; wrap and
# autoplay on only for the exact text "Yes"; Debug shows the error report, "yes" does not.
open C:\Program Files\Calyras Webview Setup
answer No
click aInstall
boxes
mkdir C:\Data\Sub
file C:\Data\Sub\a.txt a
delreg HKCU\Software\Tolvane\FolderHtt\
reg HKCU\Software\Tolvane\FolderHtt\
open C:\Data
attr taTextPreview wrap
attr cbAudioMediaPreview checked
attr divBanner css.background-color
select Sub
text spnArchivePreview
errors
boxes
reg HKCU\Software\Tolvane\FolderHtt\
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
