# Each section loads its controls when it is shown: with no settings key, with what Install
# writes, and with odd stored texts, which the boxes show unchanged. Loading writes nothing and
# a missing value raises no error report.
open C:\Program Files\Calyras Webview Setup
click aShowHelp
click lnkP5
attr cbTraditionalAppearance checked
attr cbBlueBackground checked
click button:Back
click lnkP6
attr cbDirDefault checked
attr cbMyCompDefault checked
attr cbSysRootDefault checked
click ContP10
attr cbWinDir checked
attr cbSysDir checked
attr cbProgDir checked
click ContP11
attr cbAutosize checked
attr cbSmartsize checked
click ContP12
attr cbFolderMRU checked
attr cbFolderMRUMax value
click ContP13
attr cbFolderPreviewMax value
attr cbBytesToRead value
attr cbBytesToReadMultiplier value
click ContP8
attr cbDebug checked
boxes
reg HKCU\Software\Tolvane\FolderHtt\
click button:Close
# After Install: recent folders on, the three templates Calyra's, the desktop.ini files set aside.
answer No
click aInstall
boxes
click aShowHelp
click lnkP6
attr cbDirDefault checked
attr cbMyCompDefault checked
attr cbSysRootDefault checked
click ContP10
attr cbWinDir checked
attr cbSysDir checked
attr cbProgDir checked
click ContP11
click ContP12
attr cbFolderMRU checked
attr cbFolderMRUMax value
click ContP13
attr cbFolderPreviewMax value
boxes
# Odd texts, stored while the dialog is open: the next visit shows them as they are. A
# template value in another case, or missing, leaves its box unchecked.
setreg HKCU\Software\Tolvane\FolderHtt\FolderMRUMax many
setreg HKCU\Software\Tolvane\FolderHtt\FolderPreviewMax 40000
setreg HKCU\Software\Tolvane\FolderHtt\BytesToRead " 1e2 "
setreg HKCU\Software\Tolvane\FolderHtt\BytesToReadMultiplier """><img src=x onerror=""alert(1)"">"
setreg HKCU\Software\Tolvane\FolderHtt\FolderMRU yes
setreg HKCU\Software\Tolvane\FolderHtt\Debug YES
setreg HKCU\Software\Tolvane\FolderHtt\AutoSize Yes
setreg HKCU\Software\Tolvane\FolderHtt\SmartSize No
setreg HKCR\Directory\ShellEx\ExtShellFolderViews\{5984FFE0-28D4-11CF-AE66-08002B2E1262}\PersistMoniker file://%webdir%\calyra.htt
setreg HKCR\CLSID\{20D04FE0-3AEA-1069-A2D8-08002B30309D}\shellex\ExtShellFolderViews\{5984FFE0-28D4-11CF-AE66-08002B2E1262}\PersistMoniker FILE://%WEBDIR%\CALYRA.HTT
delreg HKCR\SysRootFolder\ShellEx\ExtShellFolderViews\{5984FFE0-28D4-11CF-AE66-08002B2E1262}\PersistMoniker
click button:Back
click lnkP6
attr cbDirDefault checked
attr cbMyCompDefault checked
attr cbSysRootDefault checked
click ContP10
click ContP11
attr cbAutosize checked
attr cbSmartsize checked
click ContP12
attr cbFolderMRU checked
attr cbFolderMRUMax value
click ContP13
attr cbFolderPreviewMax value
attr cbBytesToRead value
attr cbBytesToReadMultiplier value
click ContP8
attr cbDebug checked
boxes
errors
reg HKCU\Software\Tolvane\FolderHtt\BytesToRead
