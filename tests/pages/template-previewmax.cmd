# FolderPreviewMax as stored text: 1 and 0 list one name, a negative value none, 2.5 rounds
# to 2, 100000 is out of range and lists one, 1e2 is 100, a word lists one; with no value
# the default lists up to 100.
open C:\Program Files\Calyras Webview Setup
answer No
click aInstall
boxes
mkdir C:\Data\Sub
file C:\Data\Sub\a.txt a
file C:\Data\Sub\b.txt b
file C:\Data\Sub\c.txt c
open C:\Data
select Sub
text spnArchivePreview
setreg HKCU\Software\Tolvane\FolderHtt\FolderPreviewMax 1
refresh
select Sub
text spnArchivePreview
setreg HKCU\Software\Tolvane\FolderHtt\FolderPreviewMax 0
refresh
select Sub
text spnArchivePreview
setreg HKCU\Software\Tolvane\FolderHtt\FolderPreviewMax -3
refresh
select Sub
text spnArchivePreview
visible spnArchivePreview
html spnExtraProperty
setreg HKCU\Software\Tolvane\FolderHtt\FolderPreviewMax 2.5
refresh
select Sub
text spnArchivePreview
setreg HKCU\Software\Tolvane\FolderHtt\FolderPreviewMax 3.5
refresh
select Sub
text spnArchivePreview
setreg HKCU\Software\Tolvane\FolderHtt\FolderPreviewMax 100000
refresh
select Sub
text spnArchivePreview
setreg HKCU\Software\Tolvane\FolderHtt\FolderPreviewMax " 1e2 "
refresh
select Sub
text spnArchivePreview
setreg HKCU\Software\Tolvane\FolderHtt\FolderPreviewMax many
setreg HKCU\Software\Tolvane\FolderHtt\Debug Yes
refresh
select Sub
text spnArchivePreview
errors
boxes
