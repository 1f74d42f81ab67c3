#!/bin/sh
# Makes the Windows icon from the project's SVG icon: one image for each size
# Windows asks for, from the title bar's 16 pixels (at 100 %) to the 256 of
# the large icon views, each drawn from the SVG at its own size.
#
#   make-icon.sh quorvel.svg quorvel.ico
#
# Needs rsvg-convert (Debian package librsvg2-bin) and ImageMagick's convert.
set -eu
svg=$1
ico=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
pngs=""
for size in 16 20 24 32 40 48 64 256; do
  rsvg-convert --width "$size" --height "$size" --format png --output "$work/$size.png" "$svg"
  pngs="$pngs $work/$size.png"
done
# shellcheck disable=SC2086
convert $pngs "$work/icon.ico"
mv "$work/icon.ico" "$ico"
