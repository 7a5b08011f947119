# One item selected: a file (size and its tooltip, MS-DOS name, "Opens With: ", the
# attributes link), a file of a type with no open command, a folder, a drive in My Computer.
open C:\Program Files\Calyras Webview Setup
answer No
click aInstall
boxes
mkdir C:\Data\Sub Folder
file C:\Data\notes.txt hello
file "C:\Data\Long Report Name.txt" 0123456789
file C:\Data\plain.xyz x
attrib C:\Data\notes.txt +R
open C:\Data
select notes.txt
html spnName
attr spnName title
html spnDescription
attr spnDescription title
html spnSize
attr spnSize title
html spnAttrib
attr aAttrib title
visible spnMoreProperty
hover aAttrib
attr aAttrib style.color
leave aAttrib
attr aAttrib style.color
select "Long Report Name.txt"
html spnName
attr spnName title
attr spnSize title
select plain.xyz
html spnDescription
attr spnDescription title
select "Sub Folder"
html spnName
html spnDescription
attr spnName title
html spnSize
attr spnSize title
html spnAttrib
open ::{20D04FE0-3AEA-1069-A2D8-08002B30309D}
select (C:)
html spnName
html spnDescription
html spnProperty
html spnAttrib
errors
boxes
