# Nothing selected: the folder described by its place (an ordinary folder with its MS-DOS
# name, attributes and totals, a hidden one, a drive's root, My Computer, the Desktop, My Documents).
open C:\Program Files\Calyras Webview Setup
answer No
click aInstall
boxes
mkdir C:\LongFolderName\Sub
mkdir C:\LongFolderName\Other
file C:\LongFolderName\notes.txt hello
file C:\LongFolderName\empty.txt ""
open C:\LongFolderName
html spnName
attr spnName title
html spnDescription
html spnExtraProperty
attr spnExtraProperty title
html spnAttrib
visible spnAttrib
visible spnTooltip
visible spnMoreProperty
open C:\
html spnName
html spnDescription
html spnProperty
html spnExtraProperty
attr spnExtraProperty title
open ::{20D04FE0-3AEA-1069-A2D8-08002B30309D}
html spnName
html spnDescription
html spnExtraProperty
attr spnExtraProperty title
html spnTooltip
visible spnTooltip
open C:\WINDOWS\Desktop
html spnName
html spnDescription
html spnExtraProperty
open C:\My Documents
html spnName
html spnDescription
html spnExtraProperty
html spnTooltip
visible spnTooltip
# A hidden folder, which its parent does not list, shows no columns of its own.
mkdir C:\Hidden
attrib C:\Hidden +H
open C:\Hidden
html spnName
html spnDescription
html spnAttrib
errors
boxes
