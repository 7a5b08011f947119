# Text previews one second after the selection: the first 4,096 characters with a tooltip
# by size (4,096, 4,097 and 40,961 bytes), the click that lengthens the preview once; an empty
# file shows none; tabs, control characters and characters above 127 are dropped; none when
# BytesToRead is 0 or below.
open C:\Program Files\Calyras Webview Setup
answer No
click aInstall
boxes
mkdir C:\Data
import data/text4096.txt C:\Data\t4096.txt
import data/text4097.txt C:\Data\t4097.txt
import data/text40961.txt C:\Data\t40961.txt
file C:\Data\mixed.txt "one<TAB>two<CR><LF>three é ü"
file C:\Data\empty.txt ""
open C:\Data
select mixed.txt
wait 999
visible spnTextPreview
wait 1
visible spnTextPreview
attr taTextPreview value
attr spnTextPreview title
select t4096.txt
wait 1000
attr taTextPreview value
attr spnTextPreview title
click taTextPreview
attr taTextPreview value
select t4097.txt
wait 1000
attr taTextPreview value
attr spnTextPreview title
click taTextPreview
attr taTextPreview value
attr spnTextPreview title
select t40961.txt
wait 1000
attr taTextPreview value
attr spnTextPreview title
click taTextPreview
attr taTextPreview value
attr spnTextPreview title
# Once only: a second click reads nothing more, even of a file that has grown.
import data/entries100.zip C:\Data\t40961.txt
click taTextPreview
attr taTextPreview value
select empty.txt
wait 1000
visible spnTextPreview
# The wrap box of the preview.
select mixed.txt
wait 1000
click cbSetWrap
attr taTextPreview wrap
# BytesToRead of 0 or below: nothing to read, no preview and nothing to report.
setreg HKCU\Software\Tolvane\FolderHtt\BytesToRead 0
setreg HKCU\Software\Tolvane\FolderHtt\Debug Yes
refresh
select mixed.txt
wait 1000
visible spnTextPreview
setreg HKCU\Software\Tolvane\FolderHtt\BytesToRead -5
refresh
select mixed.txt
wait 1000
visible spnTextPreview
errors
boxes
