#!/bin/sh
# Builds the libraries the browser build links against, from Debian's source packages at pinned
# versions, as static Emscripten libraries in a cache folder outside the source tree. Each
# library's stamp file holds the version and options it was built with; a library is built
# again only when these change (a cache made by an older form of this script rebuilds).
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

version() {  # the pinned version of a package
    for p in $PACKAGES; do [ "${p%%=*}" = "$1" ] && echo "${p#*=}"; done
}

built() {  # name, then the options: whether the stamp says it was built so
    [ "$(cat "$PREFIX/.built-$1" 2>/dev/null)" = "$(version "$1") $2" ]
}

stamp() {  # name, then the options it was built with
    echo "$(version "$1") $2" > "$PREFIX/.built-$1"
}

cmake_lib() {  # name, then extra cmake arguments
    name="$1"; shift
    key="$* $(extra_key "$name")"
    built "$name" "$key" && return 0
    dir="$(unpacked "$name")"
    echo "web: building $name"
    rm -rf "$dir/build-web"
    # A package's own headers for the build, found before its sources' (see prepare_freetype).
    if command -v "prepare_$name" >/dev/null; then "prepare_$name" "$dir/build-web"; fi
    emcmake cmake -S "$dir" -B "$dir/build-web" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$PREFIX" -DCMAKE_PREFIX_PATH="$PREFIX" \
        -DCMAKE_FIND_ROOT_PATH="$PREFIX" -DBUILD_SHARED_LIBS=OFF "$@" >/dev/null
    cmake --build "$dir/build-web" -j "$JOBS" >/dev/null
    cmake --install "$dir/build-web" >/dev/null
    stamp "$name" "$key"
}

# The game opens TrueType fonts only: FreeType's other font drivers, its monochrome and SDF
# renderers stay out. The auto-hinter stays for fonts without hints of their own.
FREETYPE_MODULES="FT_Module_Class:autofit_module_class FT_Driver_ClassRec:tt_driver_class \
FT_Module_Class:sfnt_module_class FT_Renderer_Class:ft_smooth_renderer_class"
prepare_freetype() {
    mkdir -p "$1/include/freetype/config"
    for m in $FREETYPE_MODULES; do echo "FT_USE_MODULE( ${m%%:*}, ${m#*:} )"; done \
        > "$1/include/freetype/config/ftmodule.h"
}

extra_key() {  # what else a library's build depends on
    case "$1" in freetype) echo "$FREETYPE_MODULES" ;; esac
}

for p in $PACKAGES; do fetch "$p"; done

if ! built zlib ""; then
    echo "web: building zlib"
    # Debian's zlib source lacks the files its CMake build lists for Windows: use its configure.
    (cd "$(unpacked zlib)" && emconfigure ./configure --static --prefix="$PREFIX" >/dev/null &&
     emmake make -j "$JOBS" libz.a >/dev/null && emmake make install >/dev/null)
    stamp zlib ""
fi
cmake_lib freetype -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_BROTLI=ON -DFT_REQUIRE_ZLIB=ON
# No YUV textures and no run-length-encoded surfaces: the game draws neither.
cmake_lib libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=OFF -DSDL_THREADS=OFF \
    "-DCMAKE_C_FLAGS=-DSDL_HAVE_YUV=0 -DSDL_HAVE_RLE=0"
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

# The game asks libcrypto for Triple DES, MD5 and Base64 only; OpenSSL's default provider would
# bring in every algorithm left enabled, so all it can do without are left out.
OPENSSL_OPTIONS="no-asm no-threads no-shared no-dso no-engine no-async no-sock no-tests \
no-ui-console no-afalgeng no-deprecated no-legacy no-module no-err no-filenames \
no-autoload-config no-ssl no-tls no-dtls no-ssl-trace no-psk no-srp no-srtp no-nextprotoneg \
no-dgram no-ct no-ocsp no-ts no-cms no-cmp no-comp no-rfc3779 no-multiblock no-dh no-dsa no-ec \
no-gost no-sm2 no-sm3 no-sm4 no-aria no-bf no-camellia no-cast no-chacha no-poly1305 no-idea \
no-rc2 no-rc4 no-seed no-blake2 no-md4 no-mdc2 no-rmd160 no-whirlpool no-siphash no-cmac \
no-siv no-ocb no-scrypt -Oz"
if ! built openssl "$OPENSSL_OPTIONS"; then
    echo "web: building openssl (libcrypto)"
    dir="$(unpacked openssl)"
    # shellcheck disable=SC2086
    (cd "$dir" && { make distclean >/dev/null 2>&1 || true; } &&
     CC=emcc AR=emar RANLIB=emranlib ./Configure linux-generic32 $OPENSSL_OPTIONS \
         --prefix="$PREFIX" --libdir=lib >/dev/null &&
     make -j "$JOBS" build_generated >/dev/null &&
     make -j "$JOBS" libcrypto.a >/dev/null &&
     mkdir -p "$PREFIX/lib" "$PREFIX/include" && rm -rf "$PREFIX/include/openssl" &&
     cp libcrypto.a "$PREFIX/lib/" && cp -r include/openssl "$PREFIX/include/")
    stamp openssl "$OPENSSL_OPTIONS"
fi
# The games services' stores need tables, indexes, upserts, ALTER TABLE ... ADD COLUMN, WAL and
# the date functions; the parts of SQL they never use are left out. Options that change the
# grammar must be known when the one-file source is generated, so it is made with them.
SQLITE_FLAGS="-Oz -DSQLITE_THREADSAFE=0 -DSQLITE_DQS=0 -DSQLITE_DEFAULT_MEMSTATUS=0"
SQLITE_OPTIONS="-DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_OMIT_DEPRECATED -DSQLITE_OMIT_SHARED_CACHE \
-DSQLITE_OMIT_PROGRESS_CALLBACK -DSQLITE_OMIT_UTF16 -DSQLITE_OMIT_COMPLETE \
-DSQLITE_OMIT_DECLTYPE -DSQLITE_OMIT_TRACE -DSQLITE_OMIT_GET_TABLE -DSQLITE_OMIT_AUTHORIZATION \
-DSQLITE_OMIT_EXPLAIN -DSQLITE_OMIT_WINDOWFUNC -DSQLITE_OMIT_TRIGGER -DSQLITE_OMIT_VIEW \
-DSQLITE_OMIT_ANALYZE -DSQLITE_OMIT_REINDEX -DSQLITE_OMIT_CTE -DSQLITE_OMIT_FOREIGN_KEY \
-DSQLITE_OMIT_INCRBLOB -DSQLITE_OMIT_TCL_VARIABLE -DSQLITE_OMIT_INTROSPECTION_PRAGMAS \
-DSQLITE_OMIT_DESERIALIZE -DSQLITE_OMIT_COMPILEOPTION_DIAGS -DSQLITE_OMIT_JSON \
-DSQLITE_OMIT_BLOB_LITERAL"
if ! built sqlite3 "$SQLITE_FLAGS $SQLITE_OPTIONS"; then
    echo "web: building sqlite3"
    # Generated by the host's tools (tclsh), then compiled for the browser: no threads.
    dir="$(unpacked sqlite3)"
    # shellcheck disable=SC2086
    (cd "$dir" && rm -rf build-web && mkdir build-web && cd build-web &&
     ../configure --disable-tcl --disable-readline >/dev/null &&
     make sqlite3.c OPTS="$SQLITE_OPTIONS" >/dev/null &&
     emcc $SQLITE_FLAGS $SQLITE_OPTIONS -c sqlite3.c -o sqlite3.o &&
     rm -f "$PREFIX/lib/libsqlite3.a" && emar rcs "$PREFIX/lib/libsqlite3.a" sqlite3.o &&
     cp sqlite3.h "$PREFIX/include/")
    stamp sqlite3 "$SQLITE_FLAGS $SQLITE_OPTIONS"
fi
if ! built nlohmann-json3 ""; then
    mkdir -p "$PREFIX/include"
    cp -r "$(unpacked nlohmann-json3)/single_include/nlohmann" "$PREFIX/include/"
    stamp nlohmann-json3 ""
fi
echo "web: libraries ready in $PREFIX"
