# A change comes on blur only when the value or check mark differs from what it was when the
# field got the focus; buttons without id or name are pressed by their label.

import pages/fields.html C:\fields.html
open C:\fields.html
focus txtName
blur txtName
text spnLog
type txtName Bob
type txtName Ann
blur txtName
text spnLog
type txtName Cy
click button:Close
text spnLog
click cbWrap
click cbWrap
click button:Close
text spnLog
click cbWrap
click "link:focus by script"
click "button:< Back"
text spnLog
dblclick button:Apply
rclick button:Apply
hover button:Apply
click "button:Submit Query"
text spnLog
click button:Cancel
blur cbWrap
text spnLog
