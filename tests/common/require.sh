# require.sh: sourced by the test scripts that need a program of the host (Wine, Xvfb).
# calyra_require PROGRAM: run by hand, a missing program skips the test (exit 77, which ctest
# counts as skipped); under test.sh, which sets CALYRA_REQUIRE_BUILT, it fails the test, so
# that no test passes by not running.
calyra_require() {
    command -v "$1" >/dev/null 2>&1 && return 0
    echo "$1 is not installed"
    [ -n "${CALYRA_REQUIRE_BUILT:-}" ] && exit 1
    exit 77
}
