#!/usr/bin/env bash
# The Windows programs, cross-built here and tested under Wine:
#
#   scripts/windows-test.sh                 everything below
#   scripts/windows-test.sh --screenshot    also writes docs/windows-screenshot.png
#                                           and docs/windows-replies-table.png
#
# 1. Builds with Debian's MinGW-w64 (cmake/mingw-w64.cmake) in build-windows/,
#    warnings as errors: quorvel.exe, quorvel-console.exe, the test programs,
#    the installer and the zip.
# 2. The terminal front end: for every golden transcript, tests/golden/NAME.in
#    on standard input gives exactly the bytes of NAME.out, the replies read
#    with LF and with CRLF line ends.
# 3. The test programs (ctest in build-windows), each under Wine; those of
#    the window (label display) on the virtual X display of step 4.
# 4. The window under Xvfb, typed into with xdotool as a person would: whole
#    sessions through the real dialogs and message boxes, the window's test
#    log (QUORVEL_TEST_LOG) compared byte for byte with the terminal's
#    transcript of the same replies; and its size at 100 %, 150 % and 200 %.
# 5. The installer: /S installs the programs, the licence, the Start menu
#    entry and the entry in Windows' list of apps; the installed terminal
#    front end computes; /S uninstalls all of it. The zip holds the two
#    programs, the licence, and the page when build-web/ has it
#    (scripts/web-test.sh makes it).
#
# Wine runs in a prefix of its own (build-windows/wine, made once); every
# Wine run is bounded in time, and Wine's server for that prefix is ended
# when the script ends.
set -euo pipefail
# A command that fails where no message is written names itself.
trap 'echo "windows: FAILED: line $LINENO: $BASH_COMMAND" >&2' ERR
cd "$(dirname "$0")/.."
root=$PWD

screenshot=no
case "${1:-}" in
  --screenshot) screenshot=yes ;;
  --inside-x) ;;  # the window tests, run by this script under xvfb-run
  "") ;;
  *) echo "usage: scripts/windows-test.sh [--screenshot]" >&2; exit 2 ;;
esac

build=build-windows
export WINEPREFIX=$root/$build/wine
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
export WINEARCH=win64
console=$build/src/console/quorvel-console.exe
window=$build/src/win32/quorvel.exe

step() { printf '%s windows: %s\n' "$(date +%T)" "$*"; }
# The replies file a golden run records: each dialog's prompt (from NAME.out)
# with the reply that answered it (from NAME.in, the commands at the waiting
# lines passed over).
replies_of() {  # tests/golden/NAME
  printf 'quorvel-replies 1\n'
  awk 'NR == FNR { input[++n] = $0; next }
       /^> / { k++; next }
       /^\? / { k++; print; print (input[k] == "" ? "=" : "= " input[k]) }' "$1.in" "$1.out"
}
fail() { echo "windows: FAILED: $*" >&2; exit 1; }
wine_run() { timeout "$1" wine "${@:2}"; }  # seconds, program, arguments
# The test programs CTest runs go through build-windows/wine-run, which runs
# a program once more where Wine did not start it and notes it in this file:
# each such second run is said here, then the notes are cleared.
retries=$root/$build/wine-retries.log
say_retries() {  # what ran
  if [ -s "$retries" ]; then
    sed "s/^/$1: /" "$retries" >&2
    : >"$retries"
  fi
}

# ---------------------------------------------------------------------------
# The window tests, inside the virtual X display.
# ---------------------------------------------------------------------------
if [ "${1:-}" = "--inside-x" ]; then
  shots=$2
  log=$root/$build/window-test.log
  # One server for every program below, kept until the resolutions are
  # tried: a server that ends a moment after the last program, as Wine's
  # does by default, can leave the next program starting against it hung
  # (seen once: a window that never came up).
  wineserver -p 2>/dev/null || true

  # Lines of the log that mark a point where the window waits for the
  # surveyor: a dialog open (?), a message box open (!), the window waiting
  # for a command (>).
  waits() { if [ -f "$log" ]; then grep -c -E '^(\?|!|>) ' "$log" || true; else echo 0; fi; }
  last_wait() { grep -E '^(\?|!|>) ' "$log" 2>/dev/null | tail -n 1; }
  wait_for_waits() {  # count, seconds
    local tenths=$(( $2 * 10 ))
    while [ "$(waits)" -lt "$1" ]; do
      tenths=$((tenths - 1))
      [ "$tenths" -gt 0 ] || return 1
      sleep 0.1
    done
  }
  # Keys go to the window that has the keyboard. There is no window manager
  # on the virtual display to give it, so it is given as one would: wait
  # for the window titled `name` (for a window that has just opened: one
  # other than `previous`) to be shown, and give it the keyboard.
  focus() {  # name, previous window id (or "")
    local tenths=150 id
    while [ "$tenths" -gt 0 ]; do
      for id in $(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null); do
        [ "$id" = "$2" ] && continue
        xdotool windowfocus --sync "$id" 2>/dev/null || continue
        focus_id=$id
        return 0
      done
      tenths=$((tenths - 1))
      sleep 0.1
    done
    return 1
  }

  # Gives each character of $1 that the keyboard map lacks a key of its own
  # (a keycode with nothing on it), for the rest of the display's life.
  # Without it xdotool maps such a character onto a spare key just before
  # typing it and maps the key back just after: on a loaded machine Wine has
  # been seen to read the key after the change back, a full-width digit or
  # point lost or typed as something else.
  keep_keys() {  # characters
    /usr/bin/python3 - "$1" <<'PY'
import ctypes, sys
x = ctypes.CDLL("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XGetKeyboardMapping.restype = ctypes.POINTER(ctypes.c_ulong)
display = ctypes.c_void_p(x.XOpenDisplay(None))
if not display.value:
    sys.exit("keep_keys: no display")
low, high, per = ctypes.c_int(), ctypes.c_int(), ctypes.c_int()
x.XDisplayKeycodes(display, ctypes.byref(low), ctypes.byref(high))
count = high.value - low.value + 1
syms = x.XGetKeyboardMapping(display, ctypes.c_ubyte(low.value), count, ctypes.byref(per))
mapped = {syms[i] for i in range(count * per.value)}
free = [low.value + k for k in range(count) if not any(syms[k * per.value + j] for j in range(per.value))]
def keysym(c):  # Latin-1 keeps its code; the rest of Unicode is 0x1000000 + its code
    return ord(c) if ord(c) <= 0xFF else 0x1000000 + ord(c)
wanted = [c for c in sorted(set(sys.argv[1])) if ord(c) > 0x7E and keysym(c) not in mapped]
if len(wanted) > len(free):
    sys.exit("keep_keys: not enough free keys")
for c, code in zip(wanted, free):
    x.XChangeKeyboardMapping(display, code, 1, (ctypes.c_ulong * 1)(keysym(c)), 1)
x.XSync(display, 0)
x.XCloseDisplay(display)
PY
  }

  # Types a whole session into the window: `input` holds what the terminal
  # front end reads on standard input (commands at the waiting line, replies
  # at dialogs). 1 is Enter on 计 算, which has the focus whenever the window
  # waits; 2 is Tab to 结 束 and Enter; F5 (not a command of the terminal) is
  # the key F5; "F6 NAME VALUE" is F6, then in the replies table NAME, Enter,
  # VALUE typed over the reply (the table's picture taken) and Ctrl+Enter.
  # An empty line at a dialog is Enter, which takes an offered reply as it
  # stands, or Esc (取消) where `empty_key` says so. An error
  # report's message box is closed with Enter. The end of the input ends the
  # program with 结 束. Further arguments go to the program.
  drive() {  # input, empty_key, shot, arguments...
    local input=$1 empty_key=$2 shot=${3:-} seen=0 line pid status
    shift 3
    focus_id=""
    rm -f "$log"
    QUORVEL_TEST_LOG=$(winepath -w "$log" 2>/dev/null) timeout 300 wine "$window" "$@" & pid=$!
    handle_waits() {
      wait_for_waits $((seen + 1)) 30 || fail "the window stopped after: $(tail -n 1 "$log" 2>/dev/null)"
      seen=$(waits)
      while last_wait | grep -q '^! '; do
        focus Quorvel "$focus_id" || fail "no message box for: $(last_wait)"
        xdotool key Return
        wait_for_waits $((seen + 1)) 30 || fail "the message box did not close"
        seen=$(waits)
      done
    }
    while IFS= read -r line || [ -n "$line" ]; do
      handle_waits
      case "$(last_wait)" in
        '> '*)
          focus Form1 "" || fail "the window Form1 does not have the keyboard"
          case "$line" in
            1) xdotool key Return ;;
            2) xdotool key Tab Return; break ;;
            F5) xdotool key F5 ;;
            F6\ *)
              read -r _ name value <<<"$line"
              xdotool key F6
              focus 回答表 "" || fail "no replies table after F6"
              xdotool type --delay 40 -- "$name"
              xdotool key Return
              xdotool type --delay 40 -- "$value"
              sleep 0.3
              import -window "$focus_id" "$shots/window-table.png"
              xdotool key ctrl+Return ;;
            *) fail "only the commands 1 and 2 can be given to the window, not: $line" ;;
          esac ;;
        '? '*)
          focus Quorvel "$focus_id" || fail "the dialog does not have the keyboard: $(last_wait)"
          if [ -n "$line" ]; then
            # Characters the keyboard map lacks (full-width digits) have
            # keys of their own (keep_keys); typed slowly all the same, a
            # margin for a Wine that is slow to read its keys.
            if LC_ALL=C grep -q '[^ -~]' <<<"$line"; then
              xdotool type --delay 150 -- "$line"
            else
              # Not faster: Wine has been seen to lose the second of two
              # like keys (a 0 of 1000.5) typed 8 ms apart on a busy machine.
              xdotool type --delay 40 -- "$line"
            fi
            xdotool key Return
          else
            xdotool key "$empty_key"
          fi ;;
      esac
    done <"$input"
    if kill -0 "$pid" 2>/dev/null && ! grep -q '^2$' <(tail -n 1 "$input"); then
      # End of input: a dialog is cancelled, the waiting window is closed.
      while :; do
        handle_waits
        case "$(last_wait)" in
          '> '*) break ;;
          '? '*)
            focus Quorvel "$focus_id" || fail "the dialog does not have the keyboard: $(last_wait)"
            xdotool key Escape ;;
        esac
      done
      if [ -n "$shot" ]; then
        sleep 0.5
        import -window "$(xdotool search --onlyvisible --name '^Form1$' | head -n 1)" "$shot"
      fi
      focus Form1 "" || fail "the window Form1 does not have the keyboard"
      xdotool key Tab Return
    fi
    status=0
    wait "$pid" || status=$?
    [ "$status" -eq 0 ] || fail "the window ended with status $status"
  }

  # The test programs that need a screen.
  rm -f "$retries"
  status=0
  (cd "$build" && timeout 600 ctest --output-on-failure --timeout 300 -L display) || status=$?
  say_retries "ctest -L display"
  [ "$status" -eq 0 ] || fail "ctest -L display in $build"

  # One session of four computations: N refused (a message box), a hexagon
  # stopped by a fault at its end (another), the worked example, and F5 with
  # Enter in every dialog, which must give the worked example again. Each
  # piece starts at the waiting line where the one before ended, so the
  # terminal's transcript of the whole session is the pieces' transcripts,
  # each after the first without its opening waiting line.
  session=$root/$build/window-session
  : >"$session.in"
  : >"$session.out"
  for piece in corpus_broken_n corpus_azimuth_hexagon_perfect corpus_outer_worked; do
    cat "tests/golden/$piece.in" >>"$session.in"
    if [ -s "$session.out" ]; then tail -n +2 "tests/golden/$piece.out"; else cat "tests/golden/$piece.out"; fi >>"$session.out"
  done
  echo F5 >>"$session.in"
  grep -c '^? ' tests/golden/corpus_outer_worked.out | xargs seq | sed 's/.*//' >>"$session.in"
  tail -n +2 tests/golden/corpus_outer_worked.out >>"$session.out"

  # The central side example, its replies offered from a file named on the
  # command line: 1, then Enter in every dialog.
  offered=$root/$build/window-offered
  mkdir -p "$offered"
  replies_of tests/golden/corpus_central_worked >"$offered/中心 边.replies"
  { echo 1; grep -c '^? ' tests/golden/corpus_central_worked.out | xargs seq | sed 's/.*//'; } >"$offered/central_worked_offered.in"
  cp tests/golden/corpus_central_worked.out "$offered/central_worked_offered.out"

  keep_keys "$(cat "$session.in" tests/golden/corpus_outer_reentries_fullwidth.in "$offered/central_worked_offered.in")" ||
    fail "keys for the characters typed"
  journals=$(find "$WINEPREFIX/drive_c/users" -maxdepth 3 -type d -path '*/AppData/Roaming' | head -n 1)/Quorvel/replies
  rm -rf "$journals"
  # Empty replies: Enter on an empty box in the session, Esc (取消) in the
  # full-width case, whose digits and point are typed as such.
  for case in "$session:Return:$shots/window-worked.png" tests/golden/corpus_outer_reentries_fullwidth:Escape: \
              "$offered/central_worked_offered:Return:"; do
    IFS=: read -r name empty_key shot <<<"$case"
    args=()
    [ "$name" = "$offered/central_worked_offered" ] && args=("$(winepath -w "$offered/中心 边.replies")")
    case_started=$(date +%s)
    drive "$name.in" "$empty_key" "$shot" "${args[@]}"
    cmp -s "$log" "$name.out" ||
      { diff "$name.out" "$log" | head -n 20 >&2; fail "window: $(basename "$name") differs from the terminal's transcript"; }
    echo "window: $(basename "$name") through the dialogs, every write as the terminal prints it" \
      "($(( $(date +%s) - case_started )) s)"
  done

  # Every computation journalled, a file each, as it was typed: the session's
  # four, the full-width one, the offered one.
  mapfile -t kept < <(ls -tr "$journals")
  [ ${#kept[@]} -eq 6 ] || fail "the journal folder holds ${#kept[@]} files, not 6: ${kept[*]}"
  i=0
  for golden in corpus_broken_n corpus_azimuth_hexagon_perfect corpus_outer_worked corpus_outer_worked \
                corpus_outer_reentries_fullwidth corpus_central_worked; do
    cmp -s "$journals/${kept[$i]}" <(replies_of "tests/golden/$golden") || fail "journal ${kept[$i]} is not $golden's replies"
    i=$((i + 1))
  done
  echo "window: each computation journalled under %APPDATA%\\Quorvel\\replies"

  # One angle of twelve triangles mended in the replies table: the window
  # opened with the computation's replies, F6, B7, Enter, the angle typed
  # over (seven characters) and Ctrl+Enter. No dialog opens; the window
  # writes what the terminal prints for --replies F --set B7=..., and the
  # journal keeps the mended replies.
  table=$root/$build/window-table
  rm -rf "$table"
  mkdir -p "$table"
  replies_of tests/golden/gen_outer_12 >"$table/十二 三角形.replies"
  file=$(winepath -w "$table/十二 三角形.replies")
  b7=$(wine_run 60 "$console" --replies "$file" --table | sed -n 's/^B7 = //p')
  value=${b7:0:6}$([ "${b7:6:1}" = 7 ] && echo 8 || echo 7)
  [ ${#value} -eq 7 ] || fail "no seven-character B7 in gen_outer_12: $b7"
  printf 'F6 B7 %s\n2\n' "$value" >"$table/mend.in"
  wine_run 120 "$console" --replies "$file" --set "B7=$value" --record "$(winepath -w "$table/mended.replies")" \
    </dev/null >"$table/mend.transcript" || fail "--replies --set: exit status $?"
  # The terminal asks each dialog; the table answers them without a dialog.
  grep -v '^? ' "$table/mend.transcript" >"$table/mend.out"
  rm -rf "$journals"
  case_started=$(date +%s)
  drive "$table/mend.in" Return "" "$file"
  cmp -s "$log" "$table/mend.out" ||
    { diff "$table/mend.out" "$log" | head -n 20 >&2; fail "window: the table's computation differs from the terminal's transcript"; }
  mapfile -t kept < <(ls -tr "$journals")
  [ ${#kept[@]} -eq 1 ] && cmp -s "$journals/${kept[0]}" "$table/mended.replies" ||
    fail "the journal does not hold the mended replies: ${kept[*]}"
  echo "window: B7 of twelve triangles mended in the replies table in 12 keys (F6, B7, Enter, $value, Ctrl+Enter)," \
    "every write as the terminal prints it ($(( $(date +%s) - case_started )) s)"

  # The designed size at 100 %, 150 % and 200 %: the client area, the
  # largest patch of the window in the ground colour, is the whole layout
  # (14055 x 9975 twips) at the resolution Windows reports.
  ground_size() {
    convert "$1" -fill black +opaque 'rgb(255,255,192)' -fill white -opaque 'rgb(255,255,192)' \
      -define connected-components:verbose=true -connected-components 4 null: |
      awk '/srgb\(255,255,255\)/ && $4 > best { best = $4; split($2, g, "+"); size = g[1] } END { print size }'
  }
  for scale in 96:937x665 144:1406x998 192:1874x1330; do
    dpi=${scale%%:*}
    # Wine reads the resolution when its server starts.
    timeout 60 wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1 ||
      fail "setting $dpi dpi"
    timeout 30 wineserver -k || true
    timeout 30 wineserver -w || true
    timeout 120 wine "$window" & pid=$!
    id=$(timeout 30 xdotool search --sync --onlyvisible --name '^Form1$' | head -n 1) || fail "no window at $dpi dpi"
    sleep 0.5
    import -window "$id" "$shots/window-$dpi.png"
    size=$(ground_size "$shots/window-$dpi.png")
    xdotool windowfocus --sync "$id" key Tab Return
    wait "$pid" || true
    [ "$size" = "${scale#*:}" ] || fail "at $dpi dpi the window is $size, not ${scale#*:}"
    echo "window: ${scale#*:} at $dpi dpi"
  done
  timeout 60 wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 96 /f >/dev/null 2>&1
  timeout 30 wineserver -k || true
  exit 0
fi

# ---------------------------------------------------------------------------
# Build.
# ---------------------------------------------------------------------------
started=$(date +%s)
scripts/deps-windows.sh
step "building in $build"
mkdir -p "$build"
# The zip carries the page when the Emscripten build has made it (./test runs
# scripts/web-test.sh first).
page=""
[ -f build-web/src/web/quorvel.html ] && page=$root/build-web/src/web/quorvel.html
cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQUORVEL_WERROR=ON -DQUORVEL_WEB_PAGE="$page" >"$build/configure.log" 2>&1 || { cat "$build/configure.log"; fail "configure"; }
cmake --build "$build" -j2 >"$build/build.log" 2>&1 || { grep -E 'error|Error' "$build/build.log" | head -n 30; fail "build (see $build/build.log)"; }

# ---------------------------------------------------------------------------
# Wine's prefix, made once. Its settings are those of a test machine: the
# Chinese faces this machine has stand in for the Windows faces the programs
# ask for, and Wine places its windows itself (there is no window manager on
# the virtual display to wait for).
# ---------------------------------------------------------------------------
cleanup() { timeout 30 wineserver -k 2>/dev/null || true; }
trap cleanup EXIT
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  step "making Wine's prefix $WINEPREFIX"
  rm -rf "$WINEPREFIX"
  timeout 300 wine wineboot -i >/dev/null 2>&1 || fail "wineboot"
fi
settings=$build/wine-settings.reg
cat >"$settings" <<'REG'
Windows Registry Editor Version 5.00

; Windows has SimSun and links Chinese faces to Microsoft Sans Serif and to
; the dialogs' face; Wine has none of them, Debian has Noto CJK.
[HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]
"SimSun"="Noto Serif CJK SC"
"Microsoft Sans Serif"="Noto Sans CJK SC"
"Tahoma"="Noto Sans CJK SC"

[HKEY_CURRENT_USER\Software\Wine\X11 Driver]
"Managed"="N"

[HKEY_CURRENT_USER\Control Panel\Desktop]
"LogPixels"=dword:00000060
REG
timeout 120 wine regedit /S "$(winepath -w "$settings")" || fail "Wine's settings"
# One server for all the runs below, kept until this script ends (or the
# window tests end it). Started while regedit's server still lingered, it was
# that server, which ends on its own a few seconds after its last program:
# just as the test programs' discovery began, once in a while ("wine client
# error: recvmsg: Connection reset by peer").
timeout 30 wineserver -w 2>/dev/null || true
wineserver -p 2>/dev/null || true

# ---------------------------------------------------------------------------
# The terminal front end.
# ---------------------------------------------------------------------------
step "the terminal front end under Wine"
count=0
for input in tests/golden/*.in; do
  expected=${input%.in}.out
  got=$(mktemp)
  for ends in LF CRLF; do
    # Status 1 is never the program's own (it ends with 0 or 2): Wine did not
    # start it, as seen once on a machine loaded with other builds. Once more.
    for attempt in 1 2; do
      status=0
      if [ "$ends" = LF ]; then
        wine_run 120 "$console" <"$input" >"$got" 2>/dev/null || status=$?
      else
        sed 's/$/\r/' "$input" | wine_run 120 "$console" >"$got" 2>/dev/null || status=$?
      fi
      [ "$status" -ne 1 ] && break
      echo "console: $input ($ends): Wine ended with status 1; once more" >&2
    done
    [ "$status" -eq 0 ] || fail "$input ($ends): exit status $status"
    cmp -s "$got" "$expected" || { cmp "$got" "$expected" >&2 || true; fail "$input ($ends) gives other bytes than $expected"; }
  done
  rm -f "$got"
  count=$((count + 1))
done
echo "console: $count transcripts, byte for byte, with LF and with CRLF replies"

# The options with file names that have Chinese in them, as Windows hands
# them over: recorded, the report and the points written, then replayed.
work=$(mktemp -d)
record="$work/记录 一.replies"
wine_run 120 "$console" --record "$(winepath -w "$record")" --report "$(winepath -w "$work/报告.html")" \
  --csv "$(winepath -w "$work/点.csv")" --grade 三等 <tests/golden/corpus_outer_worked.in >"$work/out" ||
  fail "--record, --report, --csv: exit status $?"
cmp -s "$work/out" tests/golden/corpus_outer_worked.out || fail "with --record the transcript differs"
cmp -s "$record" <(replies_of tests/golden/corpus_outer_worked) || fail "--record kept other replies than were read"
grep -q '按三等检核' "$work/报告.html" || fail "--report wrote no report checked against 三等"
head -c 25 "$work/点.csv" | grep -q $'^\xEF\xBB\xBF点名,X,Y,类型' || fail "--csv wrote no points"
wine_run 120 "$console" --replies "$(winepath -w "$record")" </dev/null >"$work/out" || fail "--replies: exit status $?"
cmp -s "$work/out" tests/golden/corpus_outer_worked.out || fail "--replies does not give the recorded run's transcript"
rm -rf "$work"
echo "console: --record, --report, --csv and --replies with Chinese file names"

# At a terminal (a pseudo-terminal, through script(1)) Wine gives the program
# a console, as Windows does in a console window: what is typed is read as
# Unicode (ReadConsoleW), the lines go out through WriteConsoleW. Typed as a
# person would, each line once its prompt shows.
work=$(mktemp -d)
mkfifo "$work/keys"
LANG=C.UTF-8 timeout 90 script -qec "wine $console; echo status=\$?" /dev/null <"$work/keys" >"$work/screen" 2>&1 &
tty_pid=$!
exec 9>"$work/keys"
shown() { sed 's/\x1b\[[0-9;?]*[a-zA-Z]//g; s/\r//g' "$work/screen"; }
await() { for _ in $(seq 1 300); do shown | grep -qF -- "$1" && return 0; sleep 0.1; done; return 1; }
await '> 1 = 计 算, 2 = 结 束' && printf '1\r' >&9 &&
  await '? 请输入三角形的个数 N' && printf '１２x\r' >&9 &&
  await '! 计算中止：三角形的个数 N 必须是 3 到 100000 之间的整数，输入的是“１２x”。' && printf '2\r' >&9 &&
  await 'status=0' || { shown | tail -n 5 >&2; fail "the terminal front end in a console"; }
exec 9>&-
wait "$tty_pid" || true
shown | grep -qx 'Text9 = 中心多边形有１２x个三角形' || fail "the console's typed text came through otherwise"
rm -rf "$work"
echo "console: in a console, typed Chinese read and written as Unicode"

# ---------------------------------------------------------------------------
# The test programs.
# ---------------------------------------------------------------------------
step "the test programs under Wine"
rm -f "$retries"
status=0
(cd "$build" && timeout 1200 ctest --output-on-failure -j2 --timeout 300 -LE display) || status=$?
say_retries "ctest"
[ "$status" -eq 0 ] || fail "ctest in $build"

# ---------------------------------------------------------------------------
# The window.
# ---------------------------------------------------------------------------
step "the window under Xvfb"
# Wine's server and its desktop, started above without a display, must not
# serve the window: a desktop made without a display cannot hold one. The
# window tests start a new server inside the virtual display.
timeout 30 wineserver -k 2>/dev/null || true
timeout 30 wineserver -w 2>/dev/null || true
shots=$build/shots
mkdir -p "$shots"
timeout 900 xvfb-run -a -s "-screen 0 2000x1400x24" "$0" --inside-x "$root/$shots" || fail "the window tests"
if [ "$screenshot" = yes ]; then
  cp "$shots/window-worked.png" docs/windows-screenshot.png
  cp "$shots/window-table.png" docs/windows-replies-table.png
  echo "wrote docs/windows-screenshot.png and docs/windows-replies-table.png"
fi

# ---------------------------------------------------------------------------
# The installer and the zip.
# ---------------------------------------------------------------------------
step "the installer under Wine"
packaging/windows/installer-test.sh "$build" ${page:+"$page"} || fail "the installer"

step "done in $(( $(date +%s) - started )) s"
