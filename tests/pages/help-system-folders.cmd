# The system folder boxes rename desktop.ini to desktop.ini.bak and back, only when the file
# to rename is there and its new name is free; otherwise the message, and the box stays as the
# user set it. Showing the section again reloads the boxes from the files.
open C:\Program Files\Calyras Webview Setup
click aShowHelp
click lnkP6
click ContP10
attr cbWinDir checked
click cbWinDir
ls C:\WINDOWS\desktop.ini
ls C:\WINDOWS\desktop.ini.bak
click cbWinDir
ls C:\WINDOWS\desktop.ini
ls C:\WINDOWS\desktop.ini.bak
boxes
# Both files in the System folder: checking refuses with the first message.
file C:\WINDOWS\SYSTEM\desktop.ini.bak [.ShellClassInfo]
click cbSysDir
boxes
attr cbSysDir checked
ls C:\WINDOWS\SYSTEM
# Neither file in the Program Files folder: unchecking refuses with the second message.
click cbProgDir
del C:\Program Files\desktop.ini.bak
click cbProgDir
boxes
attr cbProgDir checked
ls C:\Program Files\desktop.ini
# Shown again: a folder with desktop.ini unchecked, one without it checked.
click button:Back
click lnkP6
click ContP10
attr cbWinDir checked
attr cbSysDir checked
attr cbProgDir checked
boxes
errors
