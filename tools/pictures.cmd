# The two windows that the package's pictures show, on a fresh machine with the template
# installed from payload/: the drive's root with a text file selected (the preview bitmap)
# and My Computer with the drive selected (the progress window's logo). Run by
# scripts/pictures.sh from a folder of its own, where the renders land.
clock 2001-05-12 10:30:00
mkdir C:\Program Files\Calyras Webview Setup
import ../payload/Desktop.ini C:\Program Files\Calyras Webview Setup\Desktop.ini
import ../payload/Folder.ico C:\Program Files\Calyras Webview Setup\Folder.ico
import ../payload/Install.htt C:\Program Files\Calyras Webview Setup\Install.htt
import ../payload/Preview.html C:\Program Files\Calyras Webview Setup\Preview.html
import ../payload/calyra.bmp C:\Program Files\Calyras Webview Setup\calyra.bmp
import ../payload/Calyra.htt C:\Program Files\Calyras Webview Setup\Calyra.htt
import ../payload/CalyraHelp.html C:\Program Files\Calyras Webview Setup\CalyraHelp.html
attrib "C:\Program Files\Calyras Webview Setup" +R
open C:\Program Files\Calyras Webview Setup
answer No
click aInstall
boxes
file C:\AUTOEXEC.BAT @ECHO OFF<CRLF>SET PATH=C:\WINDOWS;C:\WINDOWS\COMMAND<CRLF>
file C:\CONFIG.SYS DEVICE=C:\WINDOWS\HIMEM.SYS<CRLF>
file C:\SCANDISK.LOG Microsoft ScanDisk<CRLF><CRLF>ScanDisk did not find any problems on drive C.<CRLF>
file C:\Readme.txt Calyra's Webview 1.3<CRLF><CRLF>A folder view for<CRLF>Windows ME: details<CRLF>and previews of the<CRLF>selected files, drive<CRLF>space, and selection<CRLF>by file pattern.<CRLF>
touch "C:\My Documents" 2001-03-02 09:12:00
touch "C:\Program Files" 2001-03-02 09:05:00
touch C:\WINDOWS 2001-03-02 09:00:00
touch C:\AUTOEXEC.BAT 2001-03-02 09:41:00
touch C:\CONFIG.SYS 2001-03-02 09:41:00
touch C:\SCANDISK.LOG 2001-05-11 18:02:00
touch C:\Readme.txt 2001-05-12 09:48:00
open C:\
resize 680 567
select Readme.txt
wait 1500
render preview.html
open ::{20D04FE0-3AEA-1069-A2D8-08002B30309D}
resize 460 430
select (C:)
wait 1500
render logo.html
errors
