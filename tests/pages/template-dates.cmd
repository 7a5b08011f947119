# Dates in the details by the machine's clock: today, yesterday, tomorrow and an older day,
# as the modification date of a file and its creation date in the tooltip, and the date of a
# folder (shown as "Created:") with nothing selected and selected.
open C:\Program Files\Calyras Webview Setup
answer No
click aInstall
boxes
clock 2001-05-12 10:30:00
mkdir C:\Data\Sub
file C:\Data\today.txt a
file C:\Data\yesterday.txt b
file C:\Data\tomorrow.txt c
file C:\Data\old.txt d
touch C:\Data\today.txt 2001-05-12 00:00:01
touch C:\Data\today.txt 2001-05-12 08:15:00 created
touch C:\Data\yesterday.txt 2001-05-11 23:59:59
touch C:\Data\yesterday.txt 2001-05-11 09:00:00 created
touch C:\Data\tomorrow.txt 2001-05-13 00:00:00
touch C:\Data\old.txt 1999-12-31 13:45:00
touch C:\Data\old.txt 1999-12-31 13:45:00 created
touch C:\Data\Sub 2001-05-10 07:05:00
touch C:\Data 2001-05-11 18:00:00
open C:\Data
html spnProperty
select today.txt
html spnProperty
attr spnProperty title
select yesterday.txt
html spnProperty
attr spnProperty title
select tomorrow.txt
html spnProperty
select old.txt
html spnProperty
attr spnProperty title
select Sub
html spnProperty
errors
boxes
