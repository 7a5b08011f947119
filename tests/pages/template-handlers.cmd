# The wrap and autoplay boxes take effect at once and save their setting; the two autoplay
# boxes follow each other; the help link opens the template folder's help page as a
# modal dialog and its colour comes back 250 ms after the dialog closes.
open C:\Program Files\Calyras Webview Setup
answer No
click aInstall
boxes
mkdir C:\Data
open C:\Data
click cbSetWrap
attr taTextPreview wrap
reg HKCU\Software\Tolvane\FolderHtt\WrapText
click cbSetWrap
attr taTextPreview wrap
attr cbSetWrap checked
reg HKCU\Software\Tolvane\FolderHtt\WrapText
click cbAudioMediaPreview
attr cbVideoMediaPreview checked
attr cbAudioMediaPreview checked
reg HKCU\Software\Tolvane\FolderHtt\AutoplayMedia
select
state objVideoMediaPreview
click cbVideoMediaPreview
attr cbVideoMediaPreview checked
attr cbAudioMediaPreview checked
reg HKCU\Software\Tolvane\FolderHtt\AutoplayMedia
refresh
attr taTextPreview wrap
attr cbAudioMediaPreview checked
hover aShowHelp
attr aShowHelp style.color
click aShowHelp
attr document URL
close
attr aShowHelp style.color
wait 250
attr aShowHelp style.color
errors
boxes
