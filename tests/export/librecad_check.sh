#!/bin/sh
# LibreCAD opens the drawing: its own dxf2pdf prints the worked example's DXF
# to PDF. A file LibreCAD cannot read leaves it waiting at an error dialog, so
# the time limit fails it. A fresh HOME keeps it from the user's settings.
# librecad_check.sh QUORVEL_CONSOLE REPLIES_INPUT
set -eu
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
"$1" --dxf "$folder/net.dxf" < "$2" > /dev/null
mkdir "$folder/home"
HOME="$folder/home" QT_QPA_PLATFORM=offscreen timeout 120 librecad dxf2pdf -a -o "$folder/net.pdf" "$folder/net.dxf" \
  > "$folder/log" 2>&1 || { cat "$folder/log"; echo "LibreCAD did not print the drawing"; exit 1; }
grep -q 'DONE' "$folder/log" || { cat "$folder/log"; exit 1; }
head -c 5 "$folder/net.pdf" | grep -q '%PDF-' || { echo "no PDF"; exit 1; }
echo "LibreCAD printed the drawing: $(wc -c < "$folder/net.pdf") bytes of PDF"
