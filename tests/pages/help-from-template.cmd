# The template's help link opens the installed help page of the template folder as a modal
# dialog. Its writes reach the folder window when the template next loads (F5), not before;
# Close returns to the folder window, whose own size the dialog's resize leaves alone.
open C:\Program Files\Calyras Webview Setup
answer No
click aInstall
boxes
mkdir C:\Data
open C:\Data
window
attr divBanner css.backgroundColor
click aShowHelp
attr document URL
attr document title
window
visible Page1
visible button:Close
click lnkP5
click cbBlueBackground
visible button:Back
click button:Back
click button:Close
attr document URL
window
attr divBanner css.backgroundColor
refresh
attr divBanner css.backgroundColor
boxes
errors
