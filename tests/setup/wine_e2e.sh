#!/usr/bin/env bash
# wine_e2e.sh MODE EXE PAYLOAD_DIR OUT_DIR: runs CalyraSetup.exe in a fresh 32-bit Wine prefix
# under Xvfb. Screenshots are left in OUT_DIR. MODE:
#   stock     the prefix as Wine makes it: the setup folder, the time the window stays, its
#             size and place, Explorer, and the shell object found by its program id after
#             its class id;
#   treat-as  the shell object's class id registered: the setup uses it and nothing else;
#   blocked   a folder stands where one payload file goes: the others are written, one
#             message box names it, Explorer still opens the folder, the exit code says so.
set -euo pipefail
mode=$1 exe=$2 payload=$3 out=$4
mkdir -p "$out"
. "$(dirname "$0")/../common/require.sh"
calyra_require wine
calyra_require xvfb-run

if [ -z "${WINE_E2E_INNER:-}" ]; then
    export WINE_E2E_INNER=1
    exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$@"
fi

fail() {
    echo "FAIL ($mode): $*" >&2
    exit 1
}

source "$(dirname "$0")/../../scripts/wine-prefix.sh"
if [ "$mode" = treat-as ]; then calyra_wine_prefix --treat-as; else calyra_wine_prefix; fi
folder="$WINEPREFIX/drive_c/Program Files/Calyras Webview Setup"
blocked=Calyra.htt
[ "$mode" = blocked ] && mkdir -p "$folder/$blocked"

# The shell object's creation and the message box's text, from Wine's trace.
trace=$out/wine-$mode.log
start=$(date +%s%N)
WINEDEBUG=-all,trace+ole,trace+msgbox wine "$exe" 2>"$trace" &
pid=$!
# The window stays up for five seconds: find it, then take its picture.
geometry=
for _ in $(seq 1 100); do
    geometry=$(xwininfo -root -tree | grep -E '"calyrasetup.exe"' | grep -v 'Default IME' |
        grep -oE '[0-9]+x[0-9]+\+-?[0-9]+\+-?[0-9]+' | head -n 1 || true)
    [ -n "$geometry" ] && break
    sleep 0.1
done
sleep 0.5
xwd -root -silent | convert xwd:- "$out/progress-window-$mode.png"

if [ "$mode" = blocked ]; then
    box=
    for _ in $(seq 1 300); do
        box=$(xwininfo -root -tree | grep -F "\"Calyra's Webview Setup\"" || true)
        [ -n "$box" ] && break
        sleep 0.1
    done
    [ -n "$box" ] || fail "no message box"
    sleep 0.5
    xwd -root -silent | convert xwd:- "$out/message-box.png"
    xdotool key Return
fi

# The exe must end by itself.
for _ in $(seq 1 600); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
kill -0 $pid 2>/dev/null && fail "the setup did not end by itself"
status=0
wait $pid || status=$?
elapsed_ms=$((($(date +%s%N) - start) / 1000000))
echo "run took $elapsed_ms ms, exit code $status; window $geometry"

# Explorer traces into the same file: only the two classes of the shell object count.
shells=$(grep -oE 'trace:ole:CoCreateInstance \{(f935dc22|72c24dd5)[0-9a-f-]+\}' "$trace" |
    sed 's/.*{\(.*\)}/\1/' | tr '\n' ' ')
messages=$(grep -c 'trace:msgbox:MSGBOX_OnInit' "$trace" || true)
case $mode in
stock)
    [ "$status" -eq 0 ] || fail "the setup exited with $status"
    [ "$shells" = "f935dc22-1cf0-11d0-adb9-00c04fd58a0b 72c24dd5-d70a-438b-8a42-98424b88afb8 " ] ||
        fail "the shell object was asked for as: $shells"
    ;;
treat-as)
    [ "$status" -eq 0 ] || fail "the setup exited with $status"
    [ "$shells" = "f935dc22-1cf0-11d0-adb9-00c04fd58a0b " ] ||
        fail "the shell object was asked for as: $shells"
    ;;
blocked)
    [ "$status" -eq 2 ] || fail "the setup exited with $status, not 2"
    [ "$messages" -eq 1 ] || fail "$messages message boxes"
    text=$(grep 'trace:msgbox:MSGBOX_OnInit' "$trace")
    echo "message: $text"
    grep -qF "$blocked: " <<<"$text" || fail "the message does not name $blocked"
    [ -d "$folder/$blocked" ] || fail "the folder $blocked has gone"
    ;;
esac
[ "$mode" = blocked ] || [ "$messages" -eq 0 ] || fail "a message box was shown"

if [ "$mode" = stock ]; then
    [ "$elapsed_ms" -ge 5000 ] || fail "the window was up for less than 5 s"
    # 492 x 278 client pixels at 96 DPI plus a dialog frame on each side.
    [ -n "$geometry" ] || fail "no progress window found"
    w=${geometry%%x*} rest=${geometry#*x} h=${rest%%+*}
    [ "$w" -ge 492 ] && [ "$w" -le 504 ] && [ "$h" -ge 278 ] && [ "$h" -le 290 ] ||
        fail "window is ${w}x${h}, expected 492x278 plus its frame"
    xy=${geometry#*+} x=${xy%%+*} y=${xy#*+}
    [ $((x * 2 + w)) -ge 1020 ] && [ $((x * 2 + w)) -le 1028 ] && [ $((y * 2 + h)) -ge 764 ] &&
        [ $((y * 2 + h)) -le 772 ] || fail "window at $x,$y is not centred"
fi

for f in Desktop.ini Folder.ico Install.htt Preview.html calyra.bmp Calyra.htt CalyraHelp.html; do
    [ "$mode" = blocked ] && [ "$f" = "$blocked" ] && continue
    cmp -s "$payload/$f" "$folder/$f" || fail "$f differs from its padded payload"
done
[ "$(ls "$folder" | wc -l)" -eq 7 ] || fail "the setup folder holds more than the seven files"

# Explorer on the setup folder, in this prefix (other runs may have one of their own).
explorer_started() {
    local pid
    for pid in $(ps -eo pid,args | grep -F 'Explorer.exe /n,C:\Program Files\Calyras Webview Setup' |
        awk '{print $1}'); do
        tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qxF "WINEPREFIX=$WINEPREFIX" &&
            return 0
    done
    return 1
}
for _ in $(seq 1 50); do
    explorer_started && break
    sleep 0.1
done
explorer_started || fail "Explorer was not started on the setup folder"
echo "ok"
