# BlueBackground "Yes" gives the content and control areas azure when the page opens; without
# it, or with any other text, they keep the window colour. A click on the box changes nothing
# on the open page.
open C:\Program Files\Calyras Webview Setup
click aShowHelp
attr document css.backgroundColor
attr Page1 css.backgroundColor
attr Page1c css.backgroundColor
click lnkP5
click cbBlueBackground
reg HKCU\Software\Tolvane\FolderHtt\BlueBackground
attr Page6 css.backgroundColor
attr Page2c css.backgroundColor
click button:Back
click button:Close
click aShowHelp
attr document css.backgroundColor
attr Page1 css.backgroundColor
attr Page1c css.backgroundColor
click lnkP5
attr Page6 css.backgroundColor
attr Page2c css.backgroundColor
attr cbBlueBackground checked
click button:Back
click button:Close
setreg HKCU\Software\Tolvane\FolderHtt\BlueBackground yes
click aShowHelp
attr Page1 css.backgroundColor
boxes
errors
