# The help page opened from the setup page's help link: Page1 with the Close button, every
# topic link's section with the Back button, the Configuring wizard from Page7 to Page8, Close
# back to the setup page.
open C:\Program Files\Calyras Webview Setup
click aShowHelp
attr document title
attr document URL
window
visible Page1
visible Page2
visible Page14
visible button:Close
visible button:Back
attr button:Close tabindex
# The topic links, row by row: each shows its section and the Back button, which leads back.
click lnkP1
visible Page2
visible Page1
visible button:Close
visible button:Back
click button:Back
visible Page1
visible Page2
visible button:Close
visible button:Back
click lnkP3
visible Page4
click button:Back
click lnkP9
visible Page14
click button:Back
click lnkP5
visible Page6
click button:Back
click lnkP2
visible Page3
click button:Back
click lnkP4
visible Page5
click button:Back
click lnkP8
visible Page9
visible button:Back
click button:Back
# The wizard: Configuring, then each "More ..." to the next section; Page8 is the last.
click lnkP6
visible Page7
attr ContP10 title
click ContP10
visible Page10
visible Page7
click ContP11
visible Page11
click ContP12
visible Page12
click ContP13
visible Page13
click ContP8
visible Page8
visible Page13
visible button:Back
visible ContP8
visible ContP10
visible ContP11
visible ContP12
visible ContP13
# The repair hint.
click aRepair
# Links turn red under the pointer and black when it leaves.
hover aRepair
attr aRepair style.color
leave aRepair
attr aRepair style.color
hover idauthor
attr idauthor style.color
leave idauthor
attr idauthor style.color
click button:Back
visible Page1
visible Page8
visible button:Close
boxes
errors
click button:Close
attr document URL
boxes
