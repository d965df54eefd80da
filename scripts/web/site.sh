#!/bin/sh
# Makes the folder the score server serves from the browser build: scripts/web/site.sh APP SITE
# The page's files are copied from APP; the big ones get their content's hash in their names
# (index.HASH.wasm, index.HASH.data: cached for good, a new build is a new name) and index.js
# is pointed at them; every file worth it gets a Brotli (NAME.br) and a gzip (NAME.gz) sibling.
# Build leftovers stay behind. SITE is replaced whole, through SITE.new.
set -eu
app="$1"
site="$2"
new="$site.new"
rm -rf "$new"
mkdir -p "$new"
# The page's own types, in subfolders too; CMake's folder and hidden files stay behind.
(cd "$app" && find . \( -name CMakeFiles -o -name '.*' ! -name . \) -prune -o -type f \
    \( -name '*.html' -o -name '*.js' -o -name '*.mjs' -o -name '*.css' -o -name '*.json' \
    -o -name '*.webmanifest' -o -name '*.svg' -o -name '*.png' -o -name '*.ico' -o -name '*.wasm' \
    -o -name '*.data' \) -print) | while IFS= read -r f; do
    mkdir -p "$new/$(dirname "$f")"
    cp -p "$app/$f" "$new/$f"
done

# The loader names each big file once; a changed Emscripten that names them otherwise stops here.
hashed() {
    name="$1" ext="$2" pattern="$3"
    hash="$(sha256sum "$new/$name.$ext" | cut -c1-16)"
    mv "$new/$name.$ext" "$new/$name.$hash.$ext"
    if [ "$(grep -c "$pattern\"$name\.$ext\"" "$new/index.js")" != 1 ]; then
        echo "site.sh: index.js does not load $name.$ext as $pattern\"$name.$ext\"" >&2
        exit 1
    fi
    sed -i "s/$pattern\"$name\.$ext\"/$pattern\"$name.$hash.$ext\"/" "$new/index.js"
    # With "page": the page starts this download itself, under the same name, and knows its
    # size for the bar.
    [ "${4:-}" = page ] || return 0
    if [ "$(grep -c "\"$name\.$ext\": 0" "$new/index.html")" != 1 ]; then
        echo "site.sh: index.html does not name $name.$ext as \"$name.$ext\": 0" >&2
        exit 1
    fi
    sed -i "s/\"$name\.$ext\": 0/\"$name.$hash.$ext\": $(wc -c <"$new/$name.$hash.$ext")/" "$new/index.html"
}
hashed index wasm 'wasmBinaryFile=' page
hashed index data 'REMOTE_PACKAGE_BASE=' page
# The tab's icon goes inside the page: a browser fetches it apart from the page's own pictures,
# so a linked one is a second download of icon.svg.
icon='<link rel="icon" href="icon.svg" type="image/svg+xml">'
if [ "$(grep -c -F "$icon" "$new/index.html")" != 1 ]; then
    echo "site.sh: index.html does not link its icon as $icon" >&2
    exit 1
fi
sed -i "s|href=\"icon.svg\" type=\"image/svg+xml\">|href=\"data:image/svg+xml;base64,$(base64 -w0 "$new/icon.svg")\" type=\"image/svg+xml\">|" "$new/index.html"
# The service worker lists the site's files, hashed names and all, with their SHA-256.
cmake -DDIR="$new" -DTEMPLATE="$(dirname "$0")/../../web/sw.js" -P "$(dirname "$0")/../../web/service_worker.cmake"

# Brotli at its best (slow, once a build) and gzip beside it, in parallel; a sibling that is
# not smaller than its file is dropped.
find "$new" -type f ! -name '*.png' -size +1k | {
    pids=""
    while IFS= read -r f; do
        (brotli -q 11 -c "$f" >"$f.br" && gzip -9 -n -c "$f" >"$f.gz" &&
            for c in "$f.br" "$f.gz"; do [ "$(wc -c <"$c")" -lt "$(wc -c <"$f")" ] || rm -f "$c"; done) &
        pids="$pids $!"
    done
    for p in $pids; do wait "$p"; done
}

rm -rf "$site"
mv "$new" "$site"
