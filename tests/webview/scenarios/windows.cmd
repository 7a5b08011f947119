# More than one Explorer window: a page's window.open and a link to a new window open one
# that comes in front; switch brings another back. A page cannot size its window past the
# screen; the user can.

mkdir C:\Pages
import pages/windows.html C:\Pages\windows.html
import pages/inner.html C:\Pages\inner.html
open C:\Pages\windows.html
windows
click btnOpen
windows
location
switch 1
title
click "link:in a new window"
windows
runs
switch 1
click btnGrow
window
click btnGrowBy
window
screen 1280 1000
click btnGrow
window
resize 800 1200
window
switch 4
switch 2
close
windows
