# The appearance rules that start-up appends: standard, traditional, and the blue
# background over either; only the exact text "Yes" turns a rule set on.
open C:\Program Files\Calyras Webview Setup
answer No
click aInstall
boxes
mkdir C:\Data
open C:\Data
attr divBanner css.background-color
attr spnIconbanner css.background-image
attr spnIconbanner css.padding-top
attr spnIconbanner css.margin-bottom
setreg HKCU\Software\Tolvane\FolderHtt\TraditionalAppearance Yes
refresh
attr divBanner css.background-color
attr spnIconbanner css.background-image
attr spnIconbanner css.padding-top
attr spnIconbanner css.margin-bottom
setreg HKCU\Software\Tolvane\FolderHtt\BlueBackground Yes
refresh
attr divBanner css.background-color
attr spnIconbanner css.background-image
setreg HKCU\Software\Tolvane\FolderHtt\TraditionalAppearance yes
refresh
attr divBanner css.background-color
attr spnIconbanner css.padding-top
setreg HKCU\Software\Tolvane\FolderHtt\BlueBackground YES
refresh
attr divBanner css.background-color
errors
boxes
