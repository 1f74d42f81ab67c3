#!/usr/bin/env bash
# Installs, from Debian's archive, whatever the Windows build and its tests
# (scripts/windows-test.sh) need and this machine does not have yet: the
# MinGW-w64 cross compiler, Wine, NSIS, GoogleTest's sources, a virtual X
# display and xdotool for the window test, and the tools that make the icon
# and the zip. The list is kept in scripts/deps.sh with the Linux one.
set -euo pipefail
exec "$(dirname "$0")/deps.sh" --windows
