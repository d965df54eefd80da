#!/bin/sh
# Writes assets/fonts/: DejaVu Sans and DejaVu Sans Bold from Debian's fonts-dejavu-core, cut
# with fonttools' pyftsubset to what the game draws. Run by hand when a text needs a character
# the fonts lack (the font coverage test names it).
#
# Kept: every character of the language files; the scripts a player can type into the name
# field and that other players' names arrive in: Latin (with Vietnamese), Greek and Cyrillic,
# with their modifier letters and combining marks; punctuation, currency, letterlike symbols
# (the Russian keyboard's No.), number forms and arrows; the symbols the game's own texts use
# (minus, triangles, stars, card suits, check and cross marks) and U+FFFD for bytes that were
# not UTF-8. Hinting, the OpenType layout tables (Debian's SDL_ttf shapes with HarfBuzz) and
# the legacy kern table (the browser build's SDL_ttf has no HarfBuzz) stay, so text draws
# pixel for pixel as with the whole font.
set -eu
cd "$(dirname "$0")/../.."
SRC=/usr/share/fonts/truetype/dejavu
OUT=assets/fonts
command -v pyftsubset >/dev/null || { echo "make_fonts: install fonttools" >&2; exit 1; }
[ -f "$SRC/DejaVuSans.ttf" ] || { echo "make_fonts: install fonts-dejavu-core" >&2; exit 1; }

RANGES="U+0020-007E,U+00A0-024F,U+02B0-036F,U+0370-03FF,U+0400-052F,U+1E00-1EFF,U+2000-206F,\
U+20A0-20CF,U+2100-218F,U+2190-21FF,U+2212,U+25A0-25FF,U+2605-2606,U+2660-2667,U+2713-2718,U+FFFD"
mkdir -p "$OUT"
TEXT="$(mktemp)"
trap 'rm -f "$TEXT"' EXIT
cat assets/Languages/*.json >"$TEXT"
for face in DejaVuSans DejaVuSans-Bold; do
    pyftsubset "$SRC/$face.ttf" --output-file="$OUT/$face.ttf" --unicodes="$RANGES" \
        --text-file="$TEXT" --legacy-kern \
        --drop-tables+=MATH,FFTM --name-IDs='*' --name-languages='*' \
        --notdef-outline 2>&1 | grep -v 'FFTM NOT subset' >&2 || true
    echo "$OUT/$face.ttf: $(wc -c <"$OUT/$face.ttf") bytes"
done
cp /usr/share/doc/fonts-dejavu-core/copyright "$OUT/LICENSE"
