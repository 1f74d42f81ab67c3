#!/usr/bin/env bash
# Makes docs/report.png: builds the terminal front end, computes the worked
# example (outer side case, N = 5) with quorvel-console --report --csv,
# checks that the report holds every misclosure and precision figure the
# terminal printed in the same run, and renders the report in a real
# browser (Debian's chromium, headless).
#
# Then the twelve-triangle polygon with a 10″ blunder in B5 made to order
# (tests/report/network_input.cpp): checks that the blunder detection names
# that angle, and renders the report's point precision, plot with the error
# ellipses and blunder detection into docs/report-blunder.png.
#
# Then the crew's case: twelve triangles with 12″ in B5 checked against 四等,
# where the triangle is beyond the limit and the w-test finds nothing; checks
# that the conclusion sends the crew back to triangle 5 and that no section
# says nothing needs observing again, and renders the conclusion, the
# tolerance check and the blunder detection into docs/report-conclusion.png.
#
# Also renders, for looking at, into build-report-screenshot/: a 40-triangle
# network (checked for an ellipse at each new point), the azimuth (checked
# against 三等) and central side worked examples, the whole twelve-triangle
# report, and that report printed to PDF (its page count is shown).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=build-report-screenshot

if ! command -v chromium >/dev/null; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends chromium
fi
command -v convert >/dev/null || { echo "ImageMagick (convert) is missing: run scripts/deps.sh" >&2; exit 1; }

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORVEL_WINDOW=OFF -DQUORVEL_BENCH=OFF >/dev/null
cmake --build "$build" -j2 --target quorvel-console quorvel-network-input >/dev/null
console="$build/src/console/quorvel-console"
out="$root/$build/reports"
mkdir -p "$out"
profile=$(mktemp -d)
trap 'rm -rf "$profile"' EXIT

# report INPUT HTML [OPTION...]: one run of the terminal on INPUT; its
# transcript is printed, and anything it says on standard error fails.
report() {
  local input=$1 html=$2 errors
  shift 2
  errors=$(mktemp)
  "$console" --report "$html" "$@" <"$input" 2>"$errors" || { cat "$errors" >&2; exit 1; }
  if [ -s "$errors" ] || [ ! -s "$html" ]; then cat "$errors" >&2; echo "no report in $html" >&2; exit 1; fi
  rm -f "$errors"
}

# chromium's headless screenshot is as tall as its window: render tall, then
# cut the white below the page.
shot() {  # html png
  local tall="$2.tall.png"
  chromium --headless --no-sandbox --disable-gpu --hide-scrollbars --force-device-scale-factor=1 \
    --user-data-dir="$profile" --window-size=1000,9000 --screenshot="$tall" "file://$1" >/dev/null 2>&1
  [ -s "$tall" ] || { echo "chromium wrote no screenshot of $1" >&2; exit 1; }
  local used
  used=$(convert "$tall" -fuzz 1% -trim -format '%[fx:page.y+h]' info:)
  convert "$tall" -crop "1000x$((used + 24))+0+0" +repage "$2"
  rm -f "$tall"
  echo "$2"
}

example=tests/golden/corpus_outer_worked.in
transcript=$(report "$example" "$out/example.html" --csv "$out/example.csv")

# Every misclosure and precision figure the terminal printed is in the report.
missing=0
while IFS= read -r value; do
  grep -qF ">$value<" "$out/example.html" || { echo "not in the report: $value" >&2; missing=1; }
done < <(printf '%s\n' "$transcript" | sed -n 's/^Text\(1[0-5]\|20\) = //p')
[ "$missing" -eq 0 ] || exit 1

shot "$out/example.html" "$root/docs/report.png"

# sections HTML OUT ID...: the report with only its header and the sections named.
sections() {
  local html=$1 to=$2
  shift 2
  awk -v keep="$*" '
    BEGIN { n = split(keep, ids, " "); for (i = 1; i <= n; i++) wanted[ids[i]] = 1; inside = 0; show = 1 }
    /^<section id="/ { match($0, /^<section id="[^"]*"/); id = substr($0, 14, RLENGTH - 14); inside = 1; show = (id in wanted) }
    { if (!inside || show) print }
    /<\/section>$/ { inside = 0; show = 1 }
  ' "$html" >"$to"
}

"$build/tests/report/quorvel-network-input" outer 12 --seed 4 --blunder 5 B 10 >"$out/twelve.in"
report "$out/twelve.in" "$out/twelve.html" --csv "$out/twelve.csv" >/dev/null
verdict=$(grep -o '<p class="verdict bad" id="blunder-verdict">[^<]*' "$out/twelve.html" | sed 's/.*>//')
case "$verdict" in
  *"三角形 5 的前进角 B5"*"请重测该角"*) echo "blunder detection: $verdict" ;;
  *) echo "the blunder in B5 is not named: ${verdict:-no verdict}" >&2; exit 1 ;;
esac
sections "$out/twelve.html" "$out/twelve-sections.html" precision plot blunders
shot "$out/twelve-sections.html" "$root/docs/report-blunder.png"
shot "$out/twelve.html" "$out/twelve.png"

"$build/tests/report/quorvel-network-input" outer 12 --seed 3 --noise 0.4 --blunder 5 B 12 >"$out/crew.in"
report "$out/crew.in" "$out/crew.html" --grade 四等 >/dev/null
first=$(grep -o '<li id="redo-1">.*</li>' "$out/crew.html" | sed 's/<[^>]*>//g; s/。.*/。/')
case "$first" in
  "三角形 5："*"超过四等限差 9.0″"*) echo "conclusion: $first" ;;
  *) echo "the conclusion does not send the crew back to triangle 5: ${first:-nothing}" >&2; exit 1 ;;
esac
if grep -q '无需重测\|不需要重测' "$out/crew.html"; then
  echo "crew.html says nothing needs observing again while triangle 5 fails" >&2
  exit 1
fi
sections "$out/crew.html" "$out/crew-sections.html" conclusion tolerance blunders
shot "$out/crew-sections.html" "$root/docs/report-conclusion.png"

report tests/golden/gen_outer_40.in "$out/outer-40.html" >/dev/null && shot "$out/outer-40.html" "$out/outer-40.png"
# 39 new points, each with its ellipse, and the one in the legend.
ellipses=$(grep -o '<ellipse class="ellipse' "$out/outer-40.html" | wc -l)
[ "$ellipses" -eq 40 ] || { echo "outer-40.html: $ellipses ellipses, expected 40" >&2; exit 1; }
report tests/golden/corpus_azimuth_worked.in "$out/azimuth.html" --grade 三等 >/dev/null &&
  shot "$out/azimuth.html" "$out/azimuth.png"
report tests/golden/corpus_central_worked.in "$out/central.html" >/dev/null && shot "$out/central.html" "$out/central.png"

chromium --headless --no-sandbox --disable-gpu --no-pdf-header-footer --user-data-dir="$profile" \
  --print-to-pdf="$out/twelve.pdf" "file://$out/twelve.html" >/dev/null 2>&1
pages=$(grep -a -o '/Count [0-9]*' "$out/twelve.pdf" | sort -t' ' -k2 -n | tail -1 | cut -d' ' -f2)
echo "$out/twelve.pdf: $pages A4 pages"
