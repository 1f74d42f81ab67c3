#!/usr/bin/env bash
# Installs, from Debian's archive, whatever the build, the tests and the
# window need and this machine does not have yet. With --windows: what the
# Windows build and its tests under Wine need instead (scripts/deps-windows.sh);
# with --web: what the page's build and its tests need (scripts/deps-web.sh).
set -euo pipefail
if [ "${1:-}" = --windows ]; then
  packages=(
    cmake make g++-mingw-w64-x86-64-posix googletest
    wine wine64 nsis
    xvfb xauth xdotool python3 imagemagick librsvg2-bin fonts-noto-cjk
    zip unzip
  )
elif [ "${1:-}" = --web ]; then
  # npm comes with Debian's nodejs as a package of its own; a nodejs from
  # elsewhere that brings its own npm conflicts with it.
  packages=(
    cmake make googletest emscripten nodejs chromium firefox-esr fonts-noto-cjk
    libfmt-dev libfast-float-dev
  )
  command -v npm >/dev/null 2>&1 || packages+=(npm)
else packages=(
  build-essential cmake pkg-config
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev qt6-translations-l10n libgl-dev fonts-noto-cjk
  clang libclang-rt-14-dev
  xvfb xauth imagemagick desktop-file-utils dpkg-dev file
  time x11-utils libxdamage-dev
  python3-ezdxf librecad
)
fi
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
