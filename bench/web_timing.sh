#!/usr/bin/env bash
# The page's first paint against a static page with one Chinese caption,
# LOADS alternating loads of each in headless Chromium (15 by default), and
# the page's size. Builds the page first (./run --web).
#
#   bench/web_timing.sh [LOADS]
set -euo pipefail
cd "$(dirname "$0")/.."
./run --web >/dev/null
page=build-web/src/web/quorvel.html
echo "page: $(stat -c %s "$page") bytes, $(gzip -9c "$page" | wc -c) gzipped"
node bench/web/first_paint.js "$page" bench/web/floor.html "${1:-15}"
