# The Goto pane: opened and closed by double clicks on the banner, opened by "Goto Folders",
# closed by its own link and by a selection change; the folder targets; one list at a time;
# recent folders from the shortcuts (one without a target left out); links move the window;
# with FolderMRU off the recent list stays hidden.
open C:\Program Files\Calyras Webview Setup
answer No
click aInstall
boxes
mkdir C:\Data\Sub
mkdir C:\Old Place
file C:\Data\a.txt hello
open C:\Old Place
open C:\Data
import data/no-target.lnk C:\WINDOWS\Start Menu\Recent Folders\Nowhere.lnk
ls C:\WINDOWS\Start Menu\Recent Folders
select a.txt
dblclick spnIconbanner
visible spnGotoHelpText
text spnGotoHelpText
visible spnStandardFolders
visible spnSystemFolders
visible spnRecentFolders
visible spnFoldersClose
visible spnName
visible spnHelp
visible spnSelectToggle
visible pStandardFolders
visible pSystemFolders
attr a1 href
attr a2 href
attr a5 href
attr a9 href
attr a10 href
attr a11 href
attr a12 href
attr a13 href
attr a14 href
attr a15 href
attr a16 href
attr a17 href
attr a18 href
attr a19 href
attr a20 href
attr a21 href
attr a22 href
attr a23 href
attr a9 title
click spnSystemFoldersHeader
visible pStandardFolders
visible pSystemFolders
click spnRecentFoldersHeader
visible pSystemFolders
visible pRecentFolders
html pRecentFolders
dblclick spnIconbanner
visible spnGotoHelpText
visible spnName
text spnName
# The command panel's link, the close link, a selection change.
click aSelectSelectToggle
click aGoTo
visible spnSelect
visible spnFoldersClose
text aSelectSelectToggle
click aCloseGoto
visible spnFoldersClose
visible spnSelect
dblclick spnIconbanner
select
visible spnFoldersClose
visible spnExtraProperty
# A link moves the window.
dblclick spnIconbanner
click a10
location
dblclick spnIconbanner
click a2
location
setreg HKCU\Software\Tolvane\FolderHtt\FolderMRU No
refresh
dblclick spnIconbanner
visible spnRecentFolders
visible spnSystemFolders
errors
boxes
