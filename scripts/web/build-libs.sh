#!/bin/sh
# Builds the libraries the browser build links against, from Debian's source packages at pinned
# versions, as static Emscripten libraries in a cache folder outside the source tree. Built once;
# a library whose stamp file exists is not built again.
set -eu
CACHE="${BP_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/balancepoint-web}"
PREFIX="$CACHE/prefix"
SRC="$CACHE/src"
JOBS="${JOBS:-$(nproc)}"
mkdir -p "$SRC" "$PREFIX"

# name=version of each Debian source package.
PACKAGES="zlib=1:1.2.13.dfsg-1 freetype=2.12.1+dfsg-5+deb12u4 libsdl2=2.26.5+dfsg-1
libsdl2-image=2.6.3+dfsg-1 libsdl2-ttf=2.20.1+dfsg-2 box2d=2.4.1-3 openssl=3.0.20-1~deb12u2
nlohmann-json3=3.11.2-2 sqlite3=3.40.1-2+deb12u2 libogg=1.3.5-3 libvorbis=1.3.7-1"

unpacked() {  # the folder dpkg-source made for a package
    find "$SRC" -maxdepth 1 -type d -name "$1-[0-9]*" | head -n 1
}

fetch() {
    pkg="${1%%=*}"
    [ -n "$(unpacked "$pkg")" ] && return 0
    (cd "$SRC" && apt-get source -qq "$1" >/dev/null)
    [ -n "$(unpacked "$pkg")" ] || { echo "web: could not unpack $pkg" >&2; exit 1; }
}

cmake_lib() {  # name, then extra cmake arguments
    name="$1"; shift
    stamp="$PREFIX/.built-$name"
    [ -f "$stamp" ] && return 0
    dir="$(unpacked "$name")"
    echo "web: building $name"
    rm -rf "$dir/build-web"
    emcmake cmake -S "$dir" -B "$dir/build-web" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$PREFIX" -DCMAKE_PREFIX_PATH="$PREFIX" \
        -DCMAKE_FIND_ROOT_PATH="$PREFIX" -DBUILD_SHARED_LIBS=OFF "$@" >/dev/null
    cmake --build "$dir/build-web" -j "$JOBS" >/dev/null
    cmake --install "$dir/build-web" >/dev/null
    touch "$stamp"
}

for p in $PACKAGES; do fetch "$p"; done

if [ ! -f "$PREFIX/.built-zlib" ]; then
    echo "web: building zlib"
    # Debian's zlib source lacks the files its CMake build lists for Windows: use its configure.
    (cd "$(unpacked zlib)" && emconfigure ./configure --static --prefix="$PREFIX" >/dev/null &&
     emmake make -j "$JOBS" libz.a >/dev/null && emmake make install >/dev/null)
    touch "$PREFIX/.built-zlib"
fi
cmake_lib freetype -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_BROTLI=ON -DFT_REQUIRE_ZLIB=ON
cmake_lib libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=OFF -DSDL_THREADS=OFF
cmake_lib libsdl2-image -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_BACKEND_STB=ON \
    -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_JPG=OFF \
    -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF \
    -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF \
    -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_SVG=ON
cmake_lib libsdl2-ttf -DSDL2TTF_VENDORED=OFF -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_HARFBUZZ=OFF
cmake_lib box2d -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF
# libogg measures its integer types by running test programs under Node.js. Node.js 20 refuses
# the flag emcmake gives it (--experimental-wasm-threads), and its fetch cannot load the
# program's .wasm from a file: without fetch, Emscripten reads the file.
NODE_RUN="-DCMAKE_CROSSCOMPILING_EMULATOR=$(command -v node);--no-experimental-fetch"
cmake_lib libogg -DINSTALL_DOCS=OFF -DBUILD_TESTING=OFF "$NODE_RUN"
cmake_lib libvorbis -DBUILD_TESTING=OFF "$NODE_RUN"

if [ ! -f "$PREFIX/.built-openssl" ]; then
    echo "web: building openssl (libcrypto)"
    dir="$(unpacked openssl)"
    (cd "$dir" && make distclean >/dev/null 2>&1 || true
     CC=emcc AR=emar RANLIB=emranlib ./Configure linux-generic32 no-asm no-threads no-shared no-dso no-engine no-async \
         no-sock no-tests no-ui-console no-afalgeng --prefix="$PREFIX" --libdir=lib \
         >/dev/null
     make -j "$JOBS" build_generated >/dev/null
     make -j "$JOBS" libcrypto.a >/dev/null
     mkdir -p "$PREFIX/lib" "$PREFIX/include"
     cp libcrypto.a "$PREFIX/lib/" && cp -r include/openssl "$PREFIX/include/")
    touch "$PREFIX/.built-openssl"
fi
if [ ! -f "$PREFIX/.built-sqlite3" ]; then
    echo "web: building sqlite3"
    # The one-file form of SQLite is generated from its sources by the host's tools (tclsh),
    # then compiled for the browser: no threads, no loadable extensions.
    dir="$(unpacked sqlite3)"
    (cd "$dir" && mkdir -p build-web && cd build-web &&
     { [ -f sqlite3.c ] || { ../configure --disable-tcl --disable-readline >/dev/null && make sqlite3.c >/dev/null; }; } &&
     emcc -O2 -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DQS=0 -c sqlite3.c -o sqlite3.o &&
     emar rcs "$PREFIX/lib/libsqlite3.a" sqlite3.o && cp sqlite3.h "$PREFIX/include/")
    touch "$PREFIX/.built-sqlite3"
fi
if [ ! -f "$PREFIX/.built-nlohmann-json3" ]; then
    mkdir -p "$PREFIX/include"
    cp -r "$(unpacked nlohmann-json3)/single_include/nlohmann" "$PREFIX/include/"
    touch "$PREFIX/.built-nlohmann-json3"
fi
echo "web: libraries ready in $PREFIX"
