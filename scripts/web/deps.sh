#!/bin/sh
# Installs what the browser build needs, only when it is missing: Emscripten, the tools that
# unpack Debian source packages (and a deb-src entry so apt can find them), tclsh (SQLite
# generates its one-file source with it), Chromium for the browser test, brotli for the
# served files' precompressed siblings.
set -eu
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
PACKAGES="emscripten dpkg-dev chromium nodejs xz-utils tcl brotli"
missing=""
for p in $PACKAGES; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
command -v node >/dev/null 2>&1 && missing="$(echo "$missing" | sed 's/ nodejs//')"
if ! apt-cache showsrc libsdl2 2>/dev/null | grep -q '^Package:'; then
    echo "web: adding Debian's source packages to apt"
    # The same release and mirror as the binary packages.
    codename="$(. /etc/os-release && echo "$VERSION_CODENAME")"
    printf 'Types: deb-src\nURIs: http://deb.debian.org/debian\nSuites: %s %s-updates\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
        "$codename" "$codename" | $SUDO tee /etc/apt/sources.list.d/balancepoint-src.sources >/dev/null
    NEED_UPDATE=1
fi
if [ -n "$missing" ] || [ -n "${NEED_UPDATE:-}" ]; then
    export DEBIAN_FRONTEND=noninteractive
    $SUDO apt-get update -qq
fi
if [ -n "$missing" ]; then
    echo "web: installing$missing"
    # shellcheck disable=SC2086
    $SUDO apt-get install -y -qq --no-install-recommends $missing
fi
