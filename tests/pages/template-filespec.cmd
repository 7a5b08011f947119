# Selection by file specification: the command panel's toggle, the worked examples (* *,
# * txt, a?c *, ab*cd *, * with no extension, report doc), a full stop in the name field,
# archive.tar.gz, Select adding to a selection, Unselect * * leaving folders selected,
# extensions without regard to case, and a specification that is no valid pattern.
open C:\Program Files\Calyras Webview Setup
answer No
click aInstall
boxes
mkdir C:\Picks\Folder.txt
file C:\Picks\abc.txt 1
file C:\Picks\axc.TXT 2
file C:\Picks\abcd.txt 3
file C:\Picks\abxyz.doc 4
file C:\Picks\REPORT.Doc 5
file C:\Picks\report.docx 6
file C:\Picks\noext 7
file C:\Picks\archive.tar.gz 8
file C:\Picks\a.b 9
file C:\Picks\axb 10
import data/entries100.zip C:\Picks\bundle.zip
open C:\Picks
text aSelectSelectToggle
attr aSelectSelectToggle title
click aSelectSelectToggle
visible spnSelect
text aSelectSelectToggle
attr aSelectSelectToggle title
attr txtFilename value
attr txtExtension value
click bSelect
selection
select
type txtExtension txt
click bSelect
selection
select
type txtFilename a?c
type txtExtension *
click bSelect
selection
select
type txtFilename ab*cd
click bSelect
selection
select
type txtFilename *
type txtExtension ""
click bSelect
selection
select
type txtFilename report
type txtExtension doc
click bSelect
selection
select
type txtFilename a.b
type txtExtension *
click bSelect
selection
select
type txtFilename archive.tar
type txtExtension gz
click bSelect
selection
select
type txtFilename archive
type txtExtension tar.gz
click bSelect
selection
# Select adds to what is selected; Unselect * * keeps the folder.
select Folder.txt noext
type txtFilename abc
type txtExtension txt
click bSelect
selection
type txtFilename *
type txtExtension *
click bUnselect
selection
# No valid pattern: nothing is selected, and no dialog.
select
type txtFilename a(b
click bSelect
selection
boxes
setreg HKCU\Software\Tolvane\FolderHtt\Debug Yes
refresh
click aSelectSelectToggle
type txtFilename [x
click bSelect
selection
boxes
click aSelectSelectToggle
visible spnSelect
text aSelectSelectToggle
errors
