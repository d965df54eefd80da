# The browser build: libraries from scripts/web/build-libs.sh's prefix, OpenAL from Emscripten.
set(BP_WEB_PREFIX "$ENV{HOME}/.cache/balancepoint-web/prefix" CACHE PATH
    "Where scripts/web/build-libs.sh installed the libraries")
if(NOT EXISTS "${BP_WEB_PREFIX}/.built-sqlite3" OR NOT EXISTS "${BP_WEB_PREFIX}/.built-libvorbis")
  message(FATAL_ERROR "No web libraries in ${BP_WEB_PREFIX}: run scripts/web/build-libs.sh")
endif()
list(PREPEND CMAKE_FIND_ROOT_PATH "${BP_WEB_PREFIX}")
list(PREPEND CMAKE_PREFIX_PATH "${BP_WEB_PREFIX}")

# C++ exceptions carry hook failures to the engine, so they stay on in the browser: as
# WebAssembly's own exceptions, far smaller and quicker than the JavaScript-based ones.
set(BP_WEB_FLAGS -fwasm-exceptions)
add_compile_options(${BP_WEB_FLAGS})
add_link_options(${BP_WEB_FLAGS})

set(_lib "${BP_WEB_PREFIX}/lib")
add_library(bp::sdl INTERFACE IMPORTED)
target_include_directories(bp::sdl INTERFACE "${BP_WEB_PREFIX}/include/SDL2" "${BP_WEB_PREFIX}/include")
target_link_libraries(bp::sdl INTERFACE
  "${_lib}/libSDL2_ttf.a" "${_lib}/libSDL2_image.a" "${_lib}/libfreetype.a" "${_lib}/libz.a"
  "${_lib}/libSDL2.a")

add_library(bp::vorbisfile INTERFACE IMPORTED)
target_include_directories(bp::vorbisfile INTERFACE "${BP_WEB_PREFIX}/include")
target_link_libraries(bp::vorbisfile INTERFACE
  "${_lib}/libvorbisfile.a" "${_lib}/libvorbis.a" "${_lib}/libogg.a")

add_library(bp::openal INTERFACE IMPORTED)
target_link_options(bp::openal INTERFACE -lopenal)

add_library(box2d::box2d INTERFACE IMPORTED)
target_include_directories(box2d::box2d INTERFACE "${BP_WEB_PREFIX}/include")
target_link_libraries(box2d::box2d INTERFACE "${_lib}/libbox2d.a")

add_library(OpenSSL::Crypto INTERFACE IMPORTED)
target_include_directories(OpenSSL::Crypto INTERFACE "${BP_WEB_PREFIX}/include")
target_link_libraries(OpenSSL::Crypto INTERFACE "${_lib}/libcrypto.a")

add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json INTERFACE "${BP_WEB_PREFIX}/include")

add_library(Threads::Threads INTERFACE IMPORTED)

add_library(SQLite::SQLite3 INTERFACE IMPORTED)
target_include_directories(SQLite::SQLite3 INTERFACE "${BP_WEB_PREFIX}/include")
target_link_libraries(SQLite::SQLite3 INTERFACE "${_lib}/libsqlite3.a")


set(BP_BUILD_TESTS OFF CACHE BOOL "" FORCE)
set(BP_BUILD_BENCH OFF CACHE BOOL "" FORCE)

# Debian's Emscripten finds its JavaScript tools (acorn) among Debian's node modules, which a
# Node.js from elsewhere does not search.
if(EXISTS /usr/share/nodejs/acorn)
  set_property(GLOBAL PROPERTY RULE_LAUNCH_LINK "${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs")
endif()
