# wine-prefix.sh: sourced by the scripts that run CalyraSetup.exe under Wine.
# calyra_wine_prefix [--treat-as] makes a fresh 32-bit prefix as Wine sets it up, exports
# WINEPREFIX, and removes it on exit. --treat-as also maps the Windows Script Host shell
# object's older class id onto the one Wine registers, as Windows' TreatAs does, so that the
# setup finds its shell object by that class id.

calyra_wine_prefix() {
    export WINEARCH=win32 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
    WINEPREFIX=$(mktemp -d /tmp/calyra-wine.XXXXXX)
    export WINEPREFIX
    trap 'wineserver -k >/dev/null 2>&1 || true; rm -rf "$WINEPREFIX"' EXIT
    wineboot -i >/dev/null 2>&1
    if [ "${1:-}" = --treat-as ]; then
        local reg="$WINEPREFIX/treatas.reg"
        printf 'REGEDIT4\r\n\r\n[HKEY_CLASSES_ROOT\\CLSID\\{F935DC22-1CF0-11D0-ADB9-00C04FD58A0B}\\TreatAs]\r\n@="{72C24DD5-D70A-438B-8A42-98424B88AFB8}"\r\n' >"$reg"
        wine regedit /S "$(winepath -w "$reg")" >/dev/null 2>&1
    fi
    wineserver -w
}
