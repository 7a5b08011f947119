# Background pictures of style rules are found in the page's folder (not the shown folder),
# as an IMG's picture is; rules added at run time too.

mkdir C:\Web
mkdir C:\Shown
import pages/pictures.htt C:\Web\pictures.htt
file C:\Web\calyra.bmp BM-picture
file C:\Shown\desktop.ini "[ExtShellFolderViews]<CRLF>Default={5984FFE0-28D4-11CF-AE66-08002B2E1262}<CRLF>[{5984FFE0-28D4-11CF-AE66-08002B2E1262}]<CRLF>PersistMoniker=file://C:\Web\pictures.htt"
attrib C:\Shown +R
open C:\Shown
image imgLogo
image divBanner
image divGone
image spnPlain
click aTraditional
image spnPlain
attr divBanner css.backgroundImage
