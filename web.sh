#!/usr/bin/env bash
# Builds Brolt for the browser (WebAssembly) into build-web/.
#   ./web.sh            build build-web/ (index.html, brolt.js, brolt.wasm, brolt.data)
#   ./web.sh serve      build, then serve build-web/ on 127.0.0.1 and print the address
#   ./web.sh deps       only build the library cache
#   ./web.sh test       build, then run the browser tests (tests/web) in
#                       Debian's Chromium, headless, through puppeteer-core
#   ./web.sh bench      build, then measure the page (bench/web.mjs)
# The libraries Emscripten does not ship are built once from Debian's source
# packages into a cache outside the clone ($BROLT_WEB_CACHE, by default
# /var/cache/brolt-web as root, else ~/.cache/brolt-web), one folder per
# Emscripten version, one stamp per library version. Nothing else is
# downloaded. BROLT_JOBS=N limits the build's parallelism.
set -euo pipefail
cd "$(dirname "$0")"
source ./deps.sh

jobs=${BROLT_JOBS:-$(nproc)}
export NODE_PATH=/usr/share/nodejs
export EM_FROZEN_CACHE=1

if [ "$(id -u)" -eq 0 ]; then
  cache=${BROLT_WEB_CACHE:-/var/cache/brolt-web}
else
  cache=${BROLT_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/brolt-web}
fi

# The web build's own Debian packages (the native ones come from deps.sh).
BROLT_WEB_PACKAGES=(emscripten dpkg-dev rapidjson-dev tcl)

install_web_packages() {
  BROLT_PACKAGES=("${BROLT_PACKAGES[@]}" "${BROLT_WEB_PACKAGES[@]}")
  brolt_install_deps
}

# apt-get source needs a deb-src line for the suites the system installs from.
ensure_deb_src() {
  apt-cache showsrc libsdl2 2>/dev/null | grep -q '^Version:' && return 0
  local list=/etc/apt/sources.list.d/brolt-web-src.sources
  local text=""
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] && [ "$f" != "$list" ] || continue
    grep -qi '^URIs:.*debian' "$f" || continue
    text+="$(sed 's/^Types: deb$/Types: deb-src/' "$f")"$'\n\n'
  done
  local classic=""
  [ -f /etc/apt/sources.list ] && classic=$(sed -n 's/^deb \(.*debian.*\)/deb-src \1/p' /etc/apt/sources.list)
  if [ "$(id -u)" -ne 0 ]; then
    echo "web.sh: apt-get source needs deb-src entries; as root, run ./web.sh once, or add them" >&2
    echo "  (a copy of your deb entries with Types: deb-src) and run apt-get update." >&2
    exit 1
  fi
  echo "web.sh: adding deb-src entries to $list"
  if [ -n "$text" ]; then
    printf '%s' "$text" > "$list"
  elif [ -n "$classic" ]; then
    printf '%s\n' "$classic" > /etc/apt/sources.list.d/brolt-web-src.list
  else
    echo "web.sh: no Debian deb entries found to copy as deb-src" >&2
    exit 1
  fi
  apt-get update -q
}

emscripten_version() { emcc --version | sed -n '1s/.*) \([0-9.]*\).*/\1/p'; }

source_version() {
  apt-cache showsrc --only-source "$1" | sed -n 's/^Version: //p' | sort -V | tail -1
}

prefix=""
stamps=""

# Fetches Debian's source of package $1 (if not fetched) and prints its folder.
fetch_source() {
  local pkg=$1 version=$2 dir="$cache/src/$1_$2"
  if [ ! -f "$dir/.unpacked" ]; then
    rm -rf "$dir" && mkdir -p "$dir"
    (cd "$dir" && apt-get source -q "$pkg=$version" >&2)
    touch "$dir/.unpacked"
  fi
  find "$dir" -mindepth 1 -maxdepth 1 -type d | head -1
}

cmake_lib() {
  local src=$1
  shift
  rm -rf "$src/build-web" && mkdir "$src/build-web"
  (cd "$src/build-web" &&
    emcmake cmake .. -DBUILD_SHARED_LIBS=OFF -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
      -DCMAKE_FIND_ROOT_PATH="$prefix" "$@" >/dev/null &&
    emmake make -j"$jobs" install >/dev/null)
}

build_zlib() {
  (cd "$1" && emconfigure ./configure --static --prefix="$prefix" >/dev/null &&
    emmake make -j"$jobs" install >/dev/null)
}

# SQLite's amalgamation (generated natively from the patched tree, which
# needs tclsh), built as the game uses it: one thread, no extensions loaded
# from files, and no write-ahead log: the browser's file system has no shared
# memory, and a rollback journal leaves one whole file after each commit,
# which is what reaches the browser's storage.
build_sqlite3() {
  local src=$1 gen=$1/build-amalgamation
  if [ ! -f "$gen/sqlite3.c" ]; then
    rm -rf "$gen" && mkdir -p "$gen"
    (cd "$gen" && ../configure >/dev/null && make sqlite3.c >/dev/null)
  fi
  mkdir -p "$prefix/include" "$prefix/lib"
  emcc -O2 -c "$gen/sqlite3.c" -o "$gen/sqlite3.o" -DSQLITE_THREADSAFE=0 \
    -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_MEMSTATUS=0 -DSQLITE_OMIT_WAL
  emar rcs "$prefix/lib/libsqlite3.a" "$gen/sqlite3.o"
  cp "$gen/sqlite3.h" "$gen/sqlite3ext.h" "$prefix/include/"
}

build_pugixml() { cmake_lib "$1" -DPUGIXML_BUILD_TESTS=OFF; }
build_libsdl2() { cmake_lib "$1" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF; }
# FreeType's gzip module uses the zlib above (its own copy would clash with it).
build_freetype() {
  cmake_lib "$1" -DFT_REQUIRE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
}
build_libsdl2-mixer() {
  cmake_lib "$1" -DSDL2MIXER_MP3_DRMP3=ON -DSDL2MIXER_MP3_MPG123=OFF -DSDL2MIXER_OPUS=OFF \
    -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_VORBIS=OFF \
    -DSDL2MIXER_SAMPLES=OFF
}
build_libsdl2-ttf() {
  cmake_lib "$1" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF
}
build_libsdl2-image() {
  cmake_lib "$1" -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_PNG=ON \
    -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_AVIF=OFF \
    -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_SAMPLES=OFF
}

# In build order: each finds the ones before it in the prefix.
WEB_LIBRARIES=(zlib sqlite3 pugixml libsdl2 freetype libsdl2-mixer libsdl2-ttf libsdl2-image)

build_deps() {
  install_web_packages
  ensure_deb_src
  local emver
  emver=$(emscripten_version)
  prefix="$cache/emscripten-$emver/prefix"
  stamps="$cache/emscripten-$emver/stamps"
  mkdir -p "$prefix" "$stamps" "$cache/src"
  for pkg in "${WEB_LIBRARIES[@]}"; do
    local version
    version=$(source_version "$pkg")
    [ -n "$version" ] || { echo "web.sh: no Debian source package $pkg" >&2; exit 1; }
    # The stamp names the version and the recipe: a change to either rebuilds.
    local stamp
    stamp="${pkg}_${version}_$(declare -f "build_$pkg" | md5sum | cut -c1-8)"
    [ -f "$stamps/$stamp" ] && continue
    echo "web.sh: building $pkg $version for the browser"
    local src
    src=$(fetch_source "$pkg" "$version")
    "build_$pkg" "$src"
    rm -f "$stamps/${pkg}_"*
    touch "$stamps/$stamp"
  done
  mkdir -p "$prefix/include"
  rm -rf "$prefix/include/rapidjson" && cp -r /usr/include/rapidjson "$prefix/include/"
}

native=build-web-native

build_game() {
  # The content generator and packer run natively, once, for both builds.
  cmake -S . -B "$native" -DCMAKE_BUILD_TYPE=Release -DBROLT_TESTS=OFF -DBROLT_BENCH=OFF >/dev/null
  cmake --build "$native" -j"$jobs" --target content levels services_content
  PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig" emcmake cmake -S . -B build-web-obj \
    -DCMAKE_BUILD_TYPE=Release -DBROLT_TESTS=OFF -DBROLT_BENCH=OFF \
    -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" -DBROLT_WEB_PREFIX="$prefix" \
    -DBROLT_WEB_CONTENT="$PWD/$native/res" -DBROLT_WEB_OUT="$PWD/build-web" >/dev/null
  cmake --build build-web-obj -j"$jobs" --target brolt
}

# puppeteer-core from npm, once, into the cache; it drives the system's
# Chromium and never downloads a browser of its own.
PUPPETEER_VERSION=26.3.0
puppeteer_dir() {
  local dir="$cache/node/puppeteer-core-$PUPPETEER_VERSION"
  if [ ! -f "$dir/node_modules/puppeteer-core/package.json" ]; then
    mkdir -p "$dir"
    PUPPETEER_SKIP_DOWNLOAD=1 npm install --prefix "$dir" --no-audit --no-fund --loglevel=error \
      "puppeteer-core@$PUPPETEER_VERSION" >&2
  fi
  echo "$dir/node_modules/puppeteer-core"
}

# Builds the page and the native program its frames and traces are compared
# with, then runs the node script $1 on them.
run_in_browser() {
  BROLT_WEB_PACKAGES+=(chromium xvfb)
  build_deps && build_game
  cmake --build "$native" -j"$jobs" --target brolt
  node "$1" build-web "$native/brolt" "$(puppeteer_dir)" "${@:2}"
}

case "${1:-build}" in
  deps) build_deps ;;
  build) build_deps && build_game ;;
  serve)
    build_deps && build_game
    exec node web/serve.mjs build-web "${2:-0}"
    ;;
  test) run_in_browser tests/web/run.mjs build-web-shots ;;
  bench) run_in_browser bench/web.mjs ;;
  *) echo "usage: ./web.sh [build|serve [PORT]|deps|test|bench]" >&2; exit 2 ;;
esac
