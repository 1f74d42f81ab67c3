#!/usr/bin/env bash
# The Windows packages, tested under Wine (called by scripts/windows-test.sh
# with WINEPREFIX set to the build's prefix):
#
#   packaging/windows/installer-test.sh BUILD_DIR [PAGE]
#
# - The programs import nothing but Windows' own libraries (the C++ runtime
#   is linked in), so they run on a bare Windows.
# - The installer with /S (twice: the second replaces the first where it is):
#   the two programs under Program Files\Quorvel, the
#   Start menu entry pointing at the window, the entry in Windows' list of
#   apps with its uninstaller; the installed terminal front end computes the
#   worked example exactly as the Linux build does.
# - The uninstaller with /S removes every one of those.
# - The zip holds exactly the two programs, the same bytes as the installer's,
#   the licence (LICENSE.txt, LICENSE with CR LF line ends), and the page
#   (quorvel.html) when the build was given one (PAGE). The installer installs
#   the same licence beside the programs (it shows it on its first page, which
#   /S passes over).
set -euo pipefail
build=$1
page=${2:-}
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
: "${WINEPREFIX:?WINEPREFIX must name the Wine prefix}"

fail() { echo "installer: FAILED: $*" >&2; exit 1; }
stage=$build/packaging/windows/stage
installers=("$build"/quorvel-setup-*.exe)
zips=("$build"/quorvel-*-windows-x64.zip)
[ ${#installers[@]} -eq 1 ] && [ -f "${installers[0]}" ] || fail "not one installer in $build"
[ ${#zips[@]} -eq 1 ] && [ -f "${zips[0]}" ] || fail "not one zip in $build"
installer=${installers[0]}
zip=${zips[0]}

# Windows' own libraries; anything else would have to travel with the program.
allowed='^(kernel32|user32|gdi32|msvcrt|comctl32|ole32|oleaut32|oleacc|shell32|shlwapi|advapi32|comdlg32|uxtheme|imm32)\.dll$'
for program in "$stage"/quorvel.exe "$stage"/quorvel-console.exe; do
  while read -r dll; do
    echo "$dll" | tr 'A-Z' 'a-z' | grep -Eq "$allowed" || fail "$(basename "$program") needs $dll"
  done < <(x86_64-w64-mingw32-objdump -p "$program" | sed -n 's/^\s*DLL Name: //p')
done
echo "installer: the programs need only Windows' own libraries"

drive_c=$WINEPREFIX/drive_c
folder="$drive_c/Program Files/Quorvel"
shortcut="$drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Quorvel.lnk"
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Quorvel'
registered() { timeout 60 wine reg query "$key" /v "$1" 2>/dev/null | tr -d '\r' | sed -n "s/^ *$1 *REG_[A-Z_]* *//p"; }

# A fresh start, should an earlier run have stopped half-way.
rm -rf "$folder" "$shortcut"
timeout 60 wine reg delete "$key" /f >/dev/null 2>&1 || true

timeout 300 wine "$installer" /S || fail "the installer ended with status $?"
# Installing again replaces the installation where it is.
timeout 300 wine "$installer" /S || fail "the installer, run again, ended with status $?"
for program in quorvel.exe quorvel-console.exe; do
  cmp -s "$folder/$program" "$stage/$program" || fail "$program is not installed as built"
done
licence=$(mktemp)
sed 's/$/\r/' "$source_dir/LICENSE" >"$licence"
trap 'rm -f "$licence"' EXIT
cmp -s "$folder/LICENSE.txt" "$licence" || fail "the licence is not installed as LICENSE.txt"
[ -f "$folder/uninstall.exe" ] || fail "no uninstaller"
[ -f "$shortcut" ] || fail "no Start menu entry"
grep -aq 'C:\\Program Files\\Quorvel\\quorvel.exe' "$shortcut" || fail "the Start menu entry does not start quorvel.exe"
[ "$(registered DisplayName)" = Quorvel ] || fail "not in the list of apps"
[ "$(registered UninstallString)" = '"C:\Program Files\Quorvel\uninstall.exe"' ] || fail "no uninstaller in the list of apps"
[ "$(registered DisplayIcon)" = 'C:\Program Files\Quorvel\quorvel.exe,0' ] || fail "no icon in the list of apps"
echo "installer: /S installed the programs, the Start menu entry and the entry in the list of apps"

got=$(mktemp)
trap 'rm -f "$got" "$licence"' EXIT
timeout 120 wine 'C:\Program Files\Quorvel\quorvel-console.exe' <"$source_dir/tests/golden/corpus_outer_worked.in" >"$got" ||
  fail "the installed quorvel-console.exe ended with status $?"
cmp -s "$got" "$source_dir/tests/golden/corpus_outer_worked.out" || fail "the installed quorvel-console.exe computes otherwise"
echo "installer: the installed quorvel-console.exe computes the worked example"

# The uninstaller runs from a copy of itself in the temporary folder, so
# that it can remove itself; it is done when everything is gone.
timeout 120 wine "C:\\Program Files\\Quorvel\\uninstall.exe" /S || fail "the uninstaller ended with status $?"
for _ in $(seq 1 300); do
  [ ! -e "$folder" ] && [ ! -e "$shortcut" ] && ! timeout 60 wine reg query "$key" >/dev/null 2>&1 && break
  sleep 0.2
done
[ ! -e "$folder" ] || fail "the uninstaller left $(ls "$folder" | tr '\n' ' ')"
[ ! -e "$shortcut" ] || fail "the uninstaller left the Start menu entry"
! timeout 60 wine reg query "$key" >/dev/null 2>&1 || fail "the uninstaller left the entry in the list of apps"
echo "installer: /S uninstalled all of it"

listing=$(unzip -Z1 "$zip" | sort | tr '\n' ' ')
expected="LICENSE.txt quorvel-console.exe quorvel.exe "
[ -z "$page" ] || expected="LICENSE.txt quorvel-console.exe quorvel.exe quorvel.html "
[ "$listing" = "$expected" ] || fail "the zip holds: $listing"
if [ -n "$page" ]; then
  unzip -p "$zip" quorvel.html | cmp -s - "$page" || fail "quorvel.html in the zip is not the built page"
fi
for program in quorvel.exe quorvel-console.exe; do
  unzip -p "$zip" "$program" | cmp -s - "$stage/$program" || fail "$program in the zip is not the built one"
done
unzip -p "$zip" LICENSE.txt | cmp -s - "$licence" || fail "LICENSE.txt in the zip is not the licence"
echo "installer: $(basename "$zip") holds the two programs, the licence${page:+ and the page}"
