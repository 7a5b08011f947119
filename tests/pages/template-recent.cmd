# Recent folders: each folder left gets a shortcut in the recent-folders folder; a full list
# loses its oldest entry, or the left folder's own shortcut when it has one; files of another
# type are neither counted nor deleted; the menu order is zeroed around each save; two folders
# of one name share an entry; with no order value one refresh; with FolderMRU off nothing.
open C:\Program Files\Calyras Webview Setup
answer No
click aInstall
boxes
clock 2001-05-12 10:00:00
setreg HKCU\Software\Tolvane\FolderHtt\FolderMRUMax 3
setreg "HKEY_CURRENT_USER\Software\Microsoft\Windows\CurrentVersion\Explorer\MenuOrder\Start Menu\Recent Folders\order" "kept order"
mkdir C:\A
mkdir C:\B
mkdir C:\C
mkdir C:\D
mkdir C:\E
mkdir C:\X\Same
mkdir C:\Y\Same
open C:\A
runs
wait 2000
open C:\B
ls C:\WINDOWS\Start Menu\Recent Folders
runs
reg HKEY_CURRENT_USER\Software\Microsoft\Windows\CurrentVersion\Explorer\MenuOrder\Start Menu\Recent Folders\order
file "C:\WINDOWS\Start Menu\Recent Folders\notes.txt" not a shortcut
wait 2000
open C:\C
wait 2000
open C:\A
ls C:\WINDOWS\Start Menu\Recent Folders
# Full; A is left and has a shortcut: A is made again and nothing else goes.
wait 2000
open C:\D
ls C:\WINDOWS\Start Menu\Recent Folders
# Full; D is left and is new: the oldest, B, goes.
wait 2000
open C:\E
ls C:\WINDOWS\Start Menu\Recent Folders
# A maximum below the count: one goes (the oldest, C), one comes.
setreg HKCU\Software\Tolvane\FolderHtt\FolderMRUMax 1
wait 2000
open C:\X\Same
ls C:\WINDOWS\Start Menu\Recent Folders
# Two folders named Same share one entry, which follows the one left last.
wait 2000
open C:\Y\Same
wait 2000
open C:\B
ls C:\WINDOWS\Start Menu\Recent Folders
dblclick spnIconbanner
attr link:Same href
# Without an order value: one refresh, and the order is left alone.
delreg HKCU\Software\Tolvane\FolderHtt\FolderMRUOrderKey
setreg "HKEY_CURRENT_USER\Software\Microsoft\Windows\CurrentVersion\Explorer\MenuOrder\Start Menu\Recent Folders\order" "kept order"
runs
echo leaving B without an order value:
open C:\C
runs
reg HKEY_CURRENT_USER\Software\Microsoft\Windows\CurrentVersion\Explorer\MenuOrder\Start Menu\Recent Folders\order
# FolderMRU other than "Yes": nothing recorded.
setreg HKCU\Software\Tolvane\FolderHtt\FolderMRU yes
open C:\D
open C:\E
ls C:\WINDOWS\Start Menu\Recent Folders
runs
errors
boxes
