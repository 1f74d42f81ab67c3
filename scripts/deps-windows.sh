#!/usr/bin/env bash
# Installs, from Debian's archive, whatever the Windows build and its tests
# (scripts/windows-test.sh) need and this machine does not have yet: the
# MinGW-w64 cross compiler, Wine, NSIS, GoogleTest's sources, a virtual X
# display and xdotool for the window test, and the tools that make the icon
# and the zip.
set -euo pipefail
packages=(
  cmake make g++-mingw-w64-x86-64-posix googletest
  wine wine64 nsis
  xvfb xauth xdotool imagemagick librsvg2-bin fonts-noto-cjk
  zip unzip
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
