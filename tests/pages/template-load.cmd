# Install, then an ordinary folder shows the template: its panes, the first state of the
# left pane with the settings that Install leaves (every other value missing), no errors.
open C:\Program Files\Calyras Webview Setup
answer No
click aInstall
boxes
mkdir C:\Data\Sub
file C:\Data\notes.txt hello
file C:\Data\list.csv a,b,c
open C:\Data
attr document title
attr document URL
title
text spnTemplateDir
text spnTHISDIRNAME
text spnTHISDIRPATH
attr spnIconbanner title
attr FolderIcon title
visible divBanner
visible divFilelist
visible spnName
visible spnMoreProperty
visible spnTooltip
visible spnSelectToggle
visible spnSelect
visible spnTextPreview
visible spnArchivePreview
visible spnHelp
visible spnGotoHelpText
visible spnFoldersClose
text aSelectSelectToggle
attr aSelectSelectToggle title
text aShowHelp
attr aShowHelp title
attr cbSetWrap title
attr cbAudioMediaPreview title
attr taTextPreview wrap
attr cbSetWrap checked
attr cbVideoMediaPreview checked
attr cbAudioMediaPreview checked
state objVideoMediaPreview
state objAudioMediaPreview
attr divBanner css.background-color
attr divFilelist css.left
attr divBanner css.width
measure divBanner
errors
boxes
