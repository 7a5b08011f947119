# The number boxes write their text, unchanged, when they lose the focus and the text reads as
# a number; otherwise they show the box's advice and write nothing. The maximum of recent
# folders warns first when it is lowered below the stored one.
open C:\Program Files\Calyras Webview Setup
click aShowHelp
click lnkP6
click ContP10
click ContP11
click ContP12
# Nothing stored: the template keeps 15, so 9 warns before it is stored.
type cbFolderMRUMax 9
blur cbFolderMRUMax
boxes
reg HKCU\Software\Tolvane\FolderHtt\FolderMRUMax
# Lowering the stored maximum warns, then stores; raising it or keeping it does not warn.
setreg HKCU\Software\Tolvane\FolderHtt\FolderMRUMax 20
type cbFolderMRUMax 9
blur cbFolderMRUMax
boxes
reg HKCU\Software\Tolvane\FolderHtt\FolderMRUMax
type cbFolderMRUMax 25
blur cbFolderMRUMax
boxes
reg HKCU\Software\Tolvane\FolderHtt\FolderMRUMax
setreg HKCU\Software\Tolvane\FolderHtt\FolderMRUMax 20
type cbFolderMRUMax 20
blur cbFolderMRUMax
boxes
# A stored word counts as 0, as the template reads it: no warning.
setreg HKCU\Software\Tolvane\FolderHtt\FolderMRUMax many
type cbFolderMRUMax 9
blur cbFolderMRUMax
boxes
type cbFolderMRUMax ""
blur cbFolderMRUMax
boxes
reg HKCU\Software\Tolvane\FolderHtt\FolderMRUMax
# Empty and not a number: the message with each box's own advice, nothing stored; the box
# keeps the rejected text.
click ContP13
type cbFolderPreviewMax ""
blur cbFolderPreviewMax
type cbBytesToRead abc
blur cbBytesToRead
type cbBytesToReadMultiplier ""
blur cbBytesToReadMultiplier
boxes
attr cbBytesToRead value
reg HKCU\Software\Tolvane\FolderHtt\FolderPreviewMax
reg HKCU\Software\Tolvane\FolderHtt\BytesToRead
reg HKCU\Software\Tolvane\FolderHtt\BytesToReadMultiplier
# Shown again, a box holds its default; leaving it unchanged stores the default.
click button:Back
click lnkP6
click ContP10
click ContP11
click ContP12
click ContP13
attr cbBytesToRead value
focus cbBytesToRead
blur cbBytesToRead
boxes
reg HKCU\Software\Tolvane\FolderHtt\BytesToRead
# Blanks, an exponent, a sign, a fraction: stored exactly as typed.
type cbFolderPreviewMax " 1e3 "
blur cbFolderPreviewMax
type cbBytesToRead -5
blur cbBytesToRead
type cbBytesToReadMultiplier 2.5
blur cbBytesToReadMultiplier
boxes
reg HKCU\Software\Tolvane\FolderHtt\FolderPreviewMax
reg HKCU\Software\Tolvane\FolderHtt\BytesToRead
reg HKCU\Software\Tolvane\FolderHtt\BytesToReadMultiplier
errors
