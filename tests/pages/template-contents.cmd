# Contents previews: archives of 100 and 101 entries with the default maximum, a corrupt zip,
# a cabinet file, a folder with the size of the files it lists, an empty folder; names with
# markup in an archive show as text.
open C:\Program Files\Calyras Webview Setup
answer No
click aInstall
boxes
clock 2001-05-12 10:30:00
mkdir C:\Data\Sub\Inner
mkdir C:\Data\Empty
file C:\Data\Sub\a.txt 12345
file C:\Data\Sub\b.txt 1234567890
import data/entries100.zip C:\Data\Sub\entries100.zip
import data/entries100.zip C:\Data\entries100.zip
import data/entries101.zip C:\Data\entries101.zip
import data/markup.zip C:\Data\markup.zip
import ../webview/data/corrupt.zip C:\Data\corrupt.zip
import data/small.cab C:\Data\small.cab
open C:\Data
select entries100.zip
html spnExtraProperty
text spnArchivePreview
attr spnExtraProperty title
select entries101.zip
html spnExtraProperty
text spnArchivePreview
select corrupt.zip
html spnExtraProperty
visible spnArchivePreview
select small.cab
html spnDescription
html spnExtraProperty
html spnArchivePreview
select Sub
html spnExtraProperty
html spnArchivePreview
attr spnExtraProperty title
select Empty
html spnExtraProperty
visible spnArchivePreview
select markup.zip
html spnArchivePreview
outer spnArchivePreview
errors
boxes
