#!/usr/bin/env bash
# The page and the Emscripten build, tested under node and in Chromium:
#
#   scripts/web-test.sh                 everything below
#   scripts/web-test.sh --screenshot    also writes docs/web-screenshot.png,
#                                       docs/web-phone.png and
#                                       docs/web-replies-table.png
#
# 1. Builds with Debian's Emscripten (cmake/emscripten.cmake) in build-web/,
#    warnings as errors: quorvel.html, the terminal front end and the test
#    programs, all for node but the page.
# 2. The page's size: at most 1 MB, at most 375 KB gzipped (the field book's
#    re-observation plan, its 备注 column, its header rows in the replies
#    table and the GSI reader took it from 333 KB to 362 KB; the gate is
#    there to catch what nobody meant to add).
# 3. The test programs (ctest in build-web), each under node: the
#    GoogleTest suite but what needs processes, time zones or POSIX files.
# 4. The terminal front end under node: for every golden transcript,
#    tests/golden/NAME.in on standard input gives exactly the bytes of
#    NAME.out, the replies read with LF and with CRLF line ends.
# 5. The page in Debian's headless Chromium (tests/web/page_test.js, with
#    playwright-core from tests/web/package-lock.json): golden sessions typed
#    through the dialogs, F5, the journal across a reload, files, the report,
#    the message boxes, an input method's Enter, a phone's and a laptop's
#    window, the replies table (F6), N = 1000 and N = 100000 answered at once
#    and the table of N = 100000 (timed, not judged).
#    QUORVEL_SESSIONS=all types every golden session instead of a sample.
# 6. The page in both engines, Debian's Chromium and Firefox ESR (the latter
#    with puppeteer-core over WebDriver BiDi; tests/web/engines_test.js): the
#    worked example typed dialog by dialog, F5 after a reload, F6 with
#    Ctrl+Enter, the store, Form1's size and the phone's page.
set -euo pipefail
trap 'echo "web: FAILED: line $LINENO: $BASH_COMMAND" >&2' ERR
cd "$(dirname "$0")/.."
root=$PWD

screenshot=no
case "${1:-}" in
  --screenshot) screenshot=yes ;;
  "") ;;
  *) echo "usage: scripts/web-test.sh [--screenshot]" >&2; exit 2 ;;
esac

build=build-web
node=(node --no-experimental-fetch)
step() { printf '%s web: %s\n' "$(date +%T)" "$*"; }
fail() { echo "web: FAILED: $*" >&2; exit 1; }

started=$(date +%s)
scripts/deps-web.sh
step "building in $build"
mkdir -p "$build"
# The compiler's JavaScript tools need Debian's acorn.
export NODE_PATH=/usr/share/nodejs
cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE=cmake/emscripten.cmake -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQUORVEL_WERROR=ON >"$build/configure.log" 2>&1 || { cat "$build/configure.log"; fail "configure"; }
cmake --build "$build" -j2 >"$build/build.log" 2>&1 || { grep -E 'error|Error' "$build/build.log" | head -n 30; fail "build (see $build/build.log)"; }
page=$build/src/web/quorvel.html
console=$build/src/console/quorvel-console.js

size=$(stat -c %s "$page")
packed=$(gzip -9c "$page" | wc -c)
echo "page: $page, $size bytes, $packed gzipped"
[ "$size" -le 1048576 ] || fail "the page is $size bytes, over 1 MB"
[ "$packed" -le 384000 ] || fail "the page is $packed bytes gzipped, over 375 KB"

step "the test programs under node"
(cd "$build" && ctest --output-on-failure -j2 --timeout 600) || fail "ctest in $build"

step "the terminal front end under node"
count=0
got=$(mktemp)
crlf=$(mktemp)
for input in tests/golden/*.in; do
  expected=${input%.in}.out
  sed 's/$/\r/' "$input" >"$crlf"
  for ends in LF CRLF; do
    # Files, not pipes: node gives a program's reads and writes on a pipe
    # no time to wait (EAGAIN), and what the pipe cannot take at once is lost.
    if [ "$ends" = LF ]; then
      "${node[@]}" "$console" <"$input" >"$got" 2>/dev/null || fail "$input: exit status $?"
    else
      "${node[@]}" "$console" <"$crlf" >"$got" 2>/dev/null || fail "$input ($ends): exit status $?"
    fi
    cmp -s "$got" "$expected" || { cmp "$got" "$expected" >&2 || true; fail "$input ($ends) gives other bytes than $expected"; }
  done
  count=$((count + 1))
done
rm -f "$got" "$crlf"
echo "console: $count transcripts, byte for byte, with LF and with CRLF replies"

step "the page in Chromium"
shots=$root/$build/shots
mkdir -p "$shots"
QUORVEL_PAGE=$root/$page QUORVEL_GOLDEN=$root/tests/golden QUORVEL_SHOTS=$shots \
  QUORVEL_SCRIPT="node --no-experimental-fetch $root/$build/tests/web/quorvel-web-script.js" \
  QUORVEL_CONSOLE="node --no-experimental-fetch $root/$console" \
  timeout 1800 node --test tests/web/page_test.js >"$build/page-test.log" 2>&1 ||
  { grep -E -A 20 '^not ok' "$build/page-test.log" | head -n 60 >&2; fail "the page's tests (see $build/page-test.log)"; }
grep -E '^# (tests|pass|fail|skipped) ' "$build/page-test.log" | tr '\n' ' '; echo
grep -E '^# (N = 1000+ answered|N = 100000 replies table|replies table:)' "$build/page-test.log" | sed 's/^# //'
step "the page in Chromium and Firefox"
QUORVEL_PAGE=$root/$page QUORVEL_GOLDEN=$root/tests/golden QUORVEL_SHOTS=$shots \
  QUORVEL_CONSOLE="node --no-experimental-fetch $root/$console" \
  timeout 1200 node --test tests/web/engines_test.js >"$build/engines-test.log" 2>&1 ||
  { grep -E -A 20 '^not ok' "$build/engines-test.log" | head -n 60 >&2; fail "the page in both engines (see $build/engines-test.log)"; }
grep -E '^# (tests|pass|fail|skipped) ' "$build/engines-test.log" | tr '\n' ' '; echo
grep -E 'Form1 in |captions in ' "$build/engines-test.log" | sed 's/^# \\# //; s/^# //' || true
if [ "$screenshot" = yes ]; then
  cp "$shots/web-screenshot.png" docs/web-screenshot.png
  cp "$shots/web-replies-table.png" docs/web-replies-table.png
  cp "$shots/chromium-390x844-worked.png" docs/web-phone.png
  echo "wrote docs/web-screenshot.png, docs/web-phone.png and docs/web-replies-table.png"
fi

step "done in $(( $(date +%s) - started )) s"
