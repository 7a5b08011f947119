# Twenty recent folders and a maximum of 15 (read when the page loads): leaving a new folder
# deletes the oldest and adds one, so twenty stay.
open C:\Program Files\Calyras Webview Setup
answer No
click aInstall
boxes
clock 2001-05-12 10:00:00
setreg HKCU\Software\Tolvane\FolderHtt\FolderMRUMax 25
mkdir C:\F01
mkdir C:\F02
mkdir C:\F03
mkdir C:\F04
mkdir C:\F05
mkdir C:\F06
mkdir C:\F07
mkdir C:\F08
mkdir C:\F09
mkdir C:\F10
mkdir C:\F11
mkdir C:\F12
mkdir C:\F13
mkdir C:\F14
mkdir C:\F15
mkdir C:\F16
mkdir C:\F17
mkdir C:\F18
mkdir C:\F19
mkdir C:\F20
mkdir C:\F21
mkdir C:\F22
open C:\F01
wait 2000
open C:\F02
wait 2000
open C:\F03
wait 2000
open C:\F04
wait 2000
open C:\F05
wait 2000
open C:\F06
wait 2000
open C:\F07
wait 2000
open C:\F08
wait 2000
open C:\F09
wait 2000
open C:\F10
wait 2000
open C:\F11
wait 2000
open C:\F12
wait 2000
open C:\F13
wait 2000
open C:\F14
wait 2000
open C:\F15
wait 2000
open C:\F16
wait 2000
open C:\F17
wait 2000
open C:\F18
wait 2000
open C:\F19
wait 2000
open C:\F20
wait 2000
setreg HKCU\Software\Tolvane\FolderHtt\FolderMRUMax 15
open C:\F21
ls C:\WINDOWS\Start Menu\Recent Folders
wait 2000
open C:\F22
ls C:\WINDOWS\Start Menu\Recent Folders
errors
boxes
