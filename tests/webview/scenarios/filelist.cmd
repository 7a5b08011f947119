# The file list, folder objects, thumbnails, the folder icon and the media player.
# File types as this scenario expects them, whatever the machine's defaults say.

setreg HKCR\.txt\ txtfile
setreg "HKCR\txtfile\" "Text Document"
setreg HKCR\.ini\ inifile
setreg "HKCR\inifile\" "Configuration Settings"
setreg HKCR\.htt\ httfile
setreg "HKCR\httfile\" "Hypertext Template"
setreg HKCR\.mp3\ mp3file
setreg "HKCR\mp3file\" "MP3 Format Sound"
setreg HKCR\.bmp\ Paint.Picture
setreg "HKCR\Paint.Picture\" "Bitmap Image"
mkdir C:\Data\Sub
import ../data/sample.zip C:\Data\sample.zip
import ../data/corrupt.zip C:\Data\corrupt.zip
file C:\Data\notes.txt hello
file C:\Data\picture.bmp BM
file C:\Data\song.mp3 ID3
import pages/list.htt C:\Data\list.htt
file C:\Data\desktop.ini "[ExtShellFolderViews]<CRLF>Default={5984FFE0-28D4-11CF-AE66-08002B2E1262}<CRLF>[{5984FFE0-28D4-11CF-AE66-08002B2E1262}]<CRLF>PersistMoniker=file://list.htt"
attrib C:\Data +R
open C:\Data
text spnInfo
text spnHeaders
text spnSel
select notes.txt sample.zip
text spnSel
click aAll
text spnSel
selection
click aClimb
text spnInfo
click aZip
text spnInfo
click aThumb
text spnThumb
wait 200
text spnThumb
state objThumbnail
click aThumbText
wait 2000
state objThumbnail
click aDrive
text spnThumb
wait 500
text spnThumb
state objPlayer
click aPlay
state objPlayer
fire FileList VerbInvoked
text spnInfo
rclick FolderIcon
dblclick FolderIcon
runs
errors
