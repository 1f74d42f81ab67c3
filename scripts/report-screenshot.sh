#!/usr/bin/env bash
# Makes docs/report.png: builds the report tool and the terminal front end,
# computes the worked example (outer side case, N = 5) from its replies,
# checks that the report holds every misclosure and precision figure the
# terminal printed for the same replies, and renders the report in a real
# browser (Debian's chromium, headless).
#
# Also renders, for looking at, into build-report-screenshot/: a 40-triangle
# network, the azimuth and central side worked examples, and a twelve-triangle
# polygon with a 10″ blunder printed to PDF (its page count is shown: the
# report should print on one or two A4 pages).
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
cmake --build "$build" -j2 --target quorvel-report-tool quorvel-console >/dev/null
tool="$build/tests/report/quorvel-report-tool"
out="$root/$build/reports"
mkdir -p "$out"
profile=$(mktemp -d)
trap 'rm -rf "$profile"' EXIT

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
"$tool" "$example" --html "$out/example.html" --csv "$out/example.csv"

# Every misclosure and precision figure the terminal printed is in the report.
transcript=$("$build/src/console/quorvel-console" <"$example")
missing=0
while IFS= read -r value; do
  grep -qF ">$value<" "$out/example.html" || { echo "not in the report: $value" >&2; missing=1; }
done < <(printf '%s\n' "$transcript" | sed -n 's/^Text\(1[0-5]\|20\) = //p')
[ "$missing" -eq 0 ] || exit 1

shot "$out/example.html" "$root/docs/report.png"

"$tool" tests/golden/gen_outer_40.in --html "$out/outer-40.html" && shot "$out/outer-40.html" "$out/outer-40.png"
"$tool" tests/golden/corpus_azimuth_worked.in --grade 三等 --html "$out/azimuth.html" && shot "$out/azimuth.html" "$out/azimuth.png"
"$tool" tests/golden/corpus_central_worked.in --html "$out/central.html" && shot "$out/central.html" "$out/central.png"

"$tool" --generate outer 12 --seed 4 --blunder 5 B 10 --html "$out/twelve.html"
chromium --headless --no-sandbox --disable-gpu --no-pdf-header-footer --user-data-dir="$profile" \
  --print-to-pdf="$out/twelve.pdf" "file://$out/twelve.html" >/dev/null 2>&1
pages=$(grep -a -o '/Count [0-9]*' "$out/twelve.pdf" | sort -t' ' -k2 -n | tail -1 | cut -d' ' -f2)
echo "$out/twelve.pdf: $pages A4 pages"
