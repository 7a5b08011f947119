#!/usr/bin/env bash
# Installs the Debian packages that the build, the tests and run.sh need; a package already
# present is left alone, and the package lists are fetched at most once.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config git bc
  libgtest-dev libgmock-dev libbenchmark-dev
  libpcre2-dev libzip-dev libmspack-dev libgumbo-dev libtag1-dev libgsf-1-dev
  libcpp-httplib-dev nodejs
  clang libclang-rt-14-dev clang-format
  g++-mingw-w64-i686 binutils-mingw-w64-i686
  wine wine32:i386 wine64
  xvfb xauth x11-apps x11-utils xdotool imagemagick fonts-liberation fonts-dejavu-core
  chromium
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
  echo "install-deps: missing packages (run as root to install): ${missing[*]}" >&2
  exit 1
fi
if printf '%s\n' "${missing[@]}" | grep -q ':i386$' && ! dpkg --print-foreign-architectures | grep -qx i386; then
  dpkg --add-architecture i386
fi
export DEBIAN_FRONTEND=noninteractive
apt-get update -q
apt-get install -y -q --no-install-recommends "${missing[@]}"
