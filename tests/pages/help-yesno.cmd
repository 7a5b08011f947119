# Each yes/no check box writes its setting when it is clicked: "Yes" when it becomes checked,
# "No" when it becomes unchecked. The markup's SetAutosize and SetSmartsize reach SetAutoSize
# and SetSmartSize. Install has run, so recent folders start checked.
open C:\Program Files\Calyras Webview Setup
answer No
click aInstall
boxes
click aShowHelp
click lnkP5
click cbTraditionalAppearance
reg HKCU\Software\Tolvane\FolderHtt\TraditionalAppearance
click cbTraditionalAppearance
reg HKCU\Software\Tolvane\FolderHtt\TraditionalAppearance
click cbBlueBackground
reg HKCU\Software\Tolvane\FolderHtt\BlueBackground
click cbBlueBackground
reg HKCU\Software\Tolvane\FolderHtt\BlueBackground
click button:Back
click lnkP6
click ContP10
click ContP11
click cbAutosize
reg HKCU\Software\Tolvane\FolderHtt\AutoSize
click cbAutosize
reg HKCU\Software\Tolvane\FolderHtt\AutoSize
click cbSmartsize
reg HKCU\Software\Tolvane\FolderHtt\SmartSize
click cbSmartsize
reg HKCU\Software\Tolvane\FolderHtt\SmartSize
click ContP12
click cbFolderMRU
reg HKCU\Software\Tolvane\FolderHtt\FolderMRU
click cbFolderMRU
reg HKCU\Software\Tolvane\FolderHtt\FolderMRU
click ContP13
click ContP8
click cbDebug
reg HKCU\Software\Tolvane\FolderHtt\Debug
click cbDebug
reg HKCU\Software\Tolvane\FolderHtt\Debug
boxes
errors
