# Several items selected: counts, the total size, the names with folders in italics, and
# the list cut at 50 names.
open C:\Program Files\Calyras Webview Setup
answer No
click aInstall
boxes
mkdir C:\Many\Folder
import ../webview/data/sample.zip C:\Many\sample.zip
file C:\Many\f01.txt 01
file C:\Many\f02.txt 02
file C:\Many\f03.txt 03
file C:\Many\f04.txt 04
file C:\Many\f05.txt 05
file C:\Many\f06.txt 06
file C:\Many\f07.txt 07
file C:\Many\f08.txt 08
file C:\Many\f09.txt 09
file C:\Many\f10.txt 10
file C:\Many\f11.txt 11
file C:\Many\f12.txt 12
file C:\Many\f13.txt 13
file C:\Many\f14.txt 14
file C:\Many\f15.txt 15
file C:\Many\f16.txt 16
file C:\Many\f17.txt 17
file C:\Many\f18.txt 18
file C:\Many\f19.txt 19
file C:\Many\f20.txt 20
file C:\Many\f21.txt 21
file C:\Many\f22.txt 22
file C:\Many\f23.txt 23
file C:\Many\f24.txt 24
file C:\Many\f25.txt 25
file C:\Many\f26.txt 26
file C:\Many\f27.txt 27
file C:\Many\f28.txt 28
file C:\Many\f29.txt 29
file C:\Many\f30.txt 30
file C:\Many\f31.txt 31
file C:\Many\f32.txt 32
file C:\Many\f33.txt 33
file C:\Many\f34.txt 34
file C:\Many\f35.txt 35
file C:\Many\f36.txt 36
file C:\Many\f37.txt 37
file C:\Many\f38.txt 38
file C:\Many\f39.txt 39
file C:\Many\f40.txt 40
file C:\Many\f41.txt 41
file C:\Many\f42.txt 42
file C:\Many\f43.txt 43
file C:\Many\f44.txt 44
file C:\Many\f45.txt 45
file C:\Many\f46.txt 46
file C:\Many\f47.txt 47
file C:\Many\f48.txt 48
file C:\Many\f49.txt 49
file C:\Many\f50.txt 50
open C:\Many
select Folder sample.zip f01.txt f02.txt
html spnProperty
html spnSize
html spnExtraProperty
html spnArchivePreview
attr spnSize title
visible spnArchivePreview
# 50 items: every name, no note.
select Folder f01.txt f02.txt f03.txt f04.txt f05.txt f06.txt f07.txt f08.txt f09.txt f10.txt f11.txt f12.txt f13.txt f14.txt f15.txt f16.txt f17.txt f18.txt f19.txt f20.txt f21.txt f22.txt f23.txt f24.txt f25.txt f26.txt f27.txt f28.txt f29.txt f30.txt f31.txt f32.txt f33.txt f34.txt f35.txt f36.txt f37.txt f38.txt f39.txt f40.txt f41.txt f42.txt f43.txt f44.txt f45.txt f46.txt f47.txt f48.txt f49.txt 
html spnProperty
text spnArchivePreview
# 51 items: the first 50 names under the note.
select Folder f01.txt f02.txt f03.txt f04.txt f05.txt f06.txt f07.txt f08.txt f09.txt f10.txt f11.txt f12.txt f13.txt f14.txt f15.txt f16.txt f17.txt f18.txt f19.txt f20.txt f21.txt f22.txt f23.txt f24.txt f25.txt f26.txt f27.txt f28.txt f29.txt f30.txt f31.txt f32.txt f33.txt f34.txt f35.txt f36.txt f37.txt f38.txt f39.txt f40.txt f41.txt f42.txt f43.txt f44.txt f45.txt f46.txt f47.txt f48.txt f49.txt f50.txt 
html spnProperty
html spnExtraProperty
text spnArchivePreview
# One item again: the list goes.
select f01.txt
visible spnArchivePreview
errors
boxes
