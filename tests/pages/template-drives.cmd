# Drive previews: a drive selected in My Computer shows its chart and texts after half a
# second; nothing selected in a drive's root shows the same; a drive that is not ready says
# so; clicking empty space within the half second shows no chart.
open C:\Program Files\Calyras Webview Setup
answer No
click aInstall
boxes
drive C 2000000000 500000000
open ::{20D04FE0-3AEA-1069-A2D8-08002B30309D}
ls
select (C:)
visible spnDrvThumbnailPreview
wait 500
visible spnDrvThumbnailPreview
html spnSize
html tdUsedSpace
html tdFreeSpace
select (A:)
html spnSize
visible spnDrvThumbnailPreview
select (C:)
wait 300
select
wait 500
visible spnDrvThumbnailPreview
html spnSize
html spnDescription
open C:\
wait 500
visible spnDrvThumbnailPreview
html spnSize
errors
boxes
