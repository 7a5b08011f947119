# Page texts beyond code page 1252: a UTF-8 page's Greek and Cyrillic reach the scripts whole,
# and what the scripts write back reads the same; an iso-8859-1 page reads its bytes as 1252.

mkdir C:\Text
import pages/greek.html C:\Text\greek.html
import pages/latin.html C:\Text\latin.html
open C:\Text\greek.html
errors
text spnGreek
text spnLog
click btnWrite
errors
text spnBack
html spnBack
html spnGreek
attr txtName value
attr spnRussian title
attr document title
text spnLog
open C:\Text\latin.html
errors
text spnLatin
text spnLog
attr document title
