# Auto sizing: off leaves the window alone; on, the first resize with magic numbers that
# differ from the frame teaches them (both written) and the next fits at once; smart sizing
# shrinks the window to its content; with no room left on the screen nothing happens.
open C:\Program Files\Calyras Webview Setup
answer No
click aInstall
boxes
mkdir C:\Data
file C:\Data\a.txt hello
file C:\Data\b.txt world
open C:\Data
resize 800 300
window
select a.txt
wait 1000
visible spnTextPreview
window
setreg HKCU\Software\Tolvane\FolderHtt\AutoSize Yes
refresh
select a.txt
wait 1000
window
measure divBanner
reg HKCU\Software\Tolvane\FolderHtt\ScreenResizeMagicNumX
reg HKCU\Software\Tolvane\FolderHtt\ScreenResizeMagicNumY
resize 800 300
select b.txt
wait 1000
window
measure divBanner
reg HKCU\Software\Tolvane\FolderHtt\ScreenResizeMagicNumX
reg HKCU\Software\Tolvane\FolderHtt\ScreenResizeMagicNumY
# Content that fits: no resize without smart sizing, a smaller window with it.
resize 800 700
select a.txt
wait 1000
window
setreg HKCU\Software\Tolvane\FolderHtt\SmartSize Yes
refresh
select a.txt
wait 1000
window
measure divBanner
# No room below the window: nothing changes.
screen 1024 200
resize 800 300
select b.txt
wait 1000
window
errors
boxes
