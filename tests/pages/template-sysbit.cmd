# The Attributes link toggles the System attribute: a read-only file keeps its other bits,
# a folder goes through the folder fallback; the panel waits for F5.
open C:\Program Files\Calyras Webview Setup
answer No
click aInstall
boxes
mkdir C:\Data\Sub
file C:\Data\plain.txt y
attrib C:\Data\plain.txt +R
open C:\Data
dir C:\Data
select plain.txt
click aAttrib
dir C:\Data
text spnAttrib
refresh
select plain.txt
text spnAttrib
click aAttrib
select Sub
click aAttrib
dir C:\Data
click aAttrib
dir C:\Data
errors
boxes
