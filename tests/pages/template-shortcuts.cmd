# Shortcuts: the target's place for a file, a folder and a drive, as a link to the folder;
# a target that is gone shows the searching message, then the verdict after 4 s, unless a
# new selection comes first. Paths with ' and & stay inside the link's attributes.
open C:\Program Files\Calyras Webview Setup
answer No
click aInstall
boxes
mkdir C:\Data\Target
file C:\Data\Target\report.txt x
mkdir C:\Data\Bob's & Co
file "C:\Data\Bob's & Co\it's.txt" y
import data/to-file.lnk C:\Data\to file.lnk
import data/to-folder.lnk C:\Data\to folder.lnk
import data/to-drive.lnk C:\Data\to drive.lnk
import data/to-nothing.lnk C:\Data\to nothing.lnk
import data/to-bob.lnk C:\Data\to Bob.lnk
open C:\Data
ls
select "to file.lnk"
html spnDescription
html spnExtraProperty
select "to folder.lnk"
html spnExtraProperty
select "to drive.lnk"
html spnExtraProperty
select "to Bob.lnk"
html spnExtraProperty
attr "link:C:\Data\Bob's & Co" title
select "to nothing.lnk"
html spnExtraProperty
wait 3999
html spnExtraProperty
wait 1
html spnExtraProperty
# A new selection within the 4 s: its own details stay.
select "to nothing.lnk"
wait 2000
select "to file.lnk"
wait 2000
html spnExtraProperty
select "to nothing.lnk"
wait 2000
select
wait 2000
html spnExtraProperty
# The link opens the folder that holds the target.
select "to file.lnk"
click link:C:\Data\Target
location
errors
boxes
