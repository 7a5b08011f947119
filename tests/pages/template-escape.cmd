# Text from outside the page goes into its markup escaped: names with & and ', a type text
# with markup in it, in the details, the selection list and the folder's own name.
open C:\Program Files\Calyras Webview Setup
answer No
click aInstall
boxes
setreg HKCR\.evil\ evilfile
setreg "HKCR\evilfile\" "<img src=x onerror=alert(1)> & 'Type' ""x"""
mkdir "C:\Bob's & Co"
file "C:\Bob's & Co\Tom & Jerry's.evil" x
file "C:\Bob's & Co\a&amp;b.txt" y
open C:\Bob's & Co
html spnName
text spnIconbanner
text spnTHISDIRNAME
select "Tom & Jerry's.evil"
html spnName
text spnName
html spnDescription
text spnDescription
select "a&amp;b.txt"
html spnName
select "Tom & Jerry's.evil" "a&amp;b.txt"
html spnArchivePreview
outer spnArchivePreview
errors
boxes
