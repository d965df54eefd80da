#!/bin/sh
# Draws the web page's home-screen icons from assets/ui/icon.svg into web/icons/, with the
# game's own SVG renderer (tools/svg_png, built by the release preset):
#   cmake --build --preset release --target svg_png && tools/art/make_web_icons.sh
set -eu
cd "$(dirname "$0")/../.."
TOOL="${SVG_PNG:-build/release/tools/svg_png/svg_png}"
SVG=assets/ui/icon.svg
OUT=web/icons
BG=241a52  # the page's theme colour
mkdir -p "$OUT"
"$TOOL" "$SVG" "$OUT/icon-192.png" 192
"$TOOL" "$SVG" "$OUT/icon-512.png" 512
# Launchers crop a maskable icon to their own shape: the picture keeps to the middle 80%.
"$TOOL" "$SVG" "$OUT/icon-maskable-512.png" 512 --background "$BG" --scale 0.8
# iOS shows transparent corners black and rounds the square itself.
"$TOOL" "$SVG" "$OUT/apple-touch-icon.png" 180 --background "$BG" --scale 0.9
