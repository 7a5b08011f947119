# Media previews by extension in any case: audio and video players, autoplay from the boxes;
# a file without an extension goes the thumbnail's way; pictures get the host's thumbnail
# and no text preview; a verb or a drag releases the players' file.
open C:\Program Files\Calyras Webview Setup
answer No
click aInstall
boxes
mkdir C:\Data
file C:\Data\song.MP3 ID3
file C:\Data\tune.Wav RIFF
file C:\Data\clip.AVI RIFF
file C:\Data\film.mpeg x
file C:\Data\README hello
file C:\Data\pic.bmp BM
open C:\Data
select song.MP3
visible spnAudioMediaPreview
state objAudioMediaPreview
select tune.Wav
visible spnAudioMediaPreview
select clip.AVI
visible spnVideoMediaPreview
visible spnAudioMediaPreview
state objVideoMediaPreview
state objAudioMediaPreview
fire FileList VerbInvoked
state objVideoMediaPreview
click cbVideoMediaPreview
select film.mpeg
visible spnVideoMediaPreview
state objVideoMediaPreview
fire FileList BeginDrag
state objVideoMediaPreview
select README
visible spnVideoMediaPreview
wait 1000
visible spnTextPreview
select pic.bmp
wait 200
visible spnThumbnailPreview
wait 800
visible spnTextPreview
state objThumbnail
errors
boxes
