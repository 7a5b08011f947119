# The document as scripts see it: one expression or statement at a time, its result beside.

mkdir C:\Probe
import pages/probe.htt C:\Probe\probe.htt
file C:\Probe\desktop.ini "[ExtShellFolderViews]<CRLF>Default={5984FFE0-28D4-11CF-AE66-08002B2E1262}<CRLF>[{5984FFE0-28D4-11CF-AE66-08002B2E1262}]<CRLF>PersistMoniker=file://probe.htt"
attrib C:\Probe +R
open C:\Probe
type taCode document.all("SPNA").tagName & " " & document.all("twin").length & " " & document.all.spnB.innerText
click btnEval
text spnOut
type taCode spnA.innerHTML & " | " & spnA.innerText & " | " & spnA.outerHTML
click btnEval
text spnOut
type taCode divA.children.length & " " & divA.children(2).tagName & " " & spnA.parentElement.id & " " & divA.all.length & " " & divA.className
click btnEval
text spnOut
type taCode taNote.value & " " & taNote.wrap & " " & taNote.readOnly & " " & cbOne.disabled & " " & cbOne.checked
click btnEval
text spnOut
type taCode aLink.href & " " & aLink.title & " " & aLink.getAttribute("nothing") & "|" & IsNull(aLink.getAttribute("nothing"))
click btnEval
text spnOut
type taCode spnA.style.cssText & "|" & spnA.currentStyle.display & "|" & divA.currentStyle.color
click btnEval
text spnOut
type taCode spnA.style.display = "none" : spnA.style.backgroundColor = "azure" : spnA.className = "k z"
click btnExec
text spnOut
outer spnA
visible spnA
type taCode pC.innerHTML = "<b>Selected Items</b></p>one<br>" : pC.insertAdjacentHTML "beforeEnd", "<i>two</i>"
click btnExec
html divA
type taCode document.body.tagName & " " & document.title & " " & window.document.title & " " & window.event.srcElement.id
click btnEval
text spnOut
type taCode document.all("nothing") Is Nothing
click btnEval
text spnOut
type taCode IsNull(document.all("nothing"))
click btnEval
text spnOut
type taCode spnA.noSuchProperty
click btnEval
text spnOut
type taCode spnA.myExpando = 42
click btnExec
type taCode spnA.myExpando + 1
click btnEval
text spnOut
type taCode document.styleSheets(0).addRule("#", "color:red")
click btnEval
text spnOut
type taCode document.styleSheets(0).rules.length & " " & document.styleSheets.length
click btnEval
text spnOut
errors
