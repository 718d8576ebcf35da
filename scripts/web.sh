#!/bin/sh
# Builds the browser version of the game into build-web/: index.html, the
# game's .js, .wasm and .data, once on one thread and once threaded
# (vexlings-mt, for cross-origin isolated pages). Installs what is missing (emscripten, node's
# acorn, chromium for the browser test), takes SDL2, Dear ImGui and SQLite
# from Debian's source packages and builds them once; later runs reuse them.
# What does not change with the game (the sources, SDL2's two static builds,
# SQLite's single file) is kept outside the clone, in VEXLINGS_WEB_CACHE
# (default ~/.cache/vexlings-web), under the versions that made it, so a new
# clone or a clean CI checkout builds only the game. Debian's emscripten
# ships its system libraries prebuilt (a frozen cache): nothing to keep there.
#   scripts/web.sh            install, fetch, build
#   scripts/web.sh --install  only install the packages and fetch the sources
#   scripts/web.sh --serve    build, then serve on 127.0.0.1 and print the address
set -eu
cd "$(dirname "$0")/.."
ROOT=$(pwd)
OUT=$ROOT/build-web
CACHE=${VEXLINGS_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/vexlings-web}
SRC=$CACHE/src
JOBS=$(nproc)
mode=build
case "${1:-}" in
  "") ;;
  --install) mode=install ;;
  --serve) mode=serve ;;
  *) echo "web.sh: unknown argument \"$1\" (expected --install or --serve)" >&2; exit 2 ;;
esac

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"

# deb-src entries for the archive the machine already uses, once.
if ! grep -rqs '^Types:.*deb-src' /etc/apt/sources.list.d/ &&
   ! grep -qs '^deb-src' /etc/apt/sources.list; then
  deb=/etc/apt/sources.list.d/debian.sources
  if [ -f "$deb" ]; then
    # The deb822 stanzas again, as deb-src.
    sed 's/^Types: deb$/Types: deb-src/' "$deb" | $SUDO tee /etc/apt/sources.list.d/vexlings-src.sources >/dev/null
  else
    grep '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' |
      $SUDO tee /etc/apt/sources.list.d/vexlings-src.list >/dev/null
  fi
  need_update=1
fi

PKGS="emscripten node-acorn chromium dpkg-dev tcl python3 cmake make"
missing=""
for p in $PKGS; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $p"
  fi
done
if [ -n "$missing" ] || [ -n "${need_update:-}" ]; then
  echo "web: installing$missing"
  $SUDO apt-get update -qq
fi
if [ -n "$missing" ]; then
  # shellcheck disable=SC2086
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends $missing
fi

# A newer node than Debian's may not look in Debian's module folder.
acorn=$(dpkg -L node-acorn | grep '/acorn/package.json$' | head -n1)
NODE_PATH=$(dirname "$(dirname "$acorn")")
export NODE_PATH

mkdir -p "$SRC"
fetch() {  # package, folder glob
  if ! ls -d "$SRC"/$2 >/dev/null 2>&1; then
    # Its messages go to stderr: stdout is the folder's name.
    (cd "$SRC" && apt-get source -qq "$1" 2>&1 | grep -v '^W: Download is performed unsandboxed' >&2 || true)
  fi
  dir=$(ls -d "$SRC"/$2 2>/dev/null | head -n1)
  [ -d "$dir" ] || { echo "web.sh: apt-get source $1 gave no source folder" >&2; exit 1; }
  echo "$dir"
}
SDL_SRC=$(fetch libsdl2 'libsdl2-2*')
IMGUI_SRC=$(fetch imgui 'imgui-1*')
SQLITE_SRC=$(fetch sqlite3 'sqlite3-3*')
[ "$mode" = install ] && exit 0

# Keyed by the compiler and the source versions: a change of either builds anew.
EMCC_VERSION=$(emcc --version | head -n1 | sed 's/.*) \([0-9][0-9.]*\).*/\1/')
KEY=emcc-$EMCC_VERSION

# SQLite's single-file form is generated from its source tree (needs tclsh).
SQLITE_AMALG=$CACHE/$(basename "$SQLITE_SRC")
if [ ! -f "$SQLITE_AMALG/sqlite3.c" ]; then
  mkdir -p "$SQLITE_AMALG/gen"
  (cd "$SQLITE_AMALG/gen" && "$SQLITE_SRC/configure" --disable-tcl >/dev/null &&
    make -s sqlite3.c >/dev/null && cp sqlite3.c sqlite3.h "$SQLITE_AMALG/")
fi

# The header-only libraries, without the rest of the host's /usr/include.
HDR=$OUT/include
mkdir -p "$HDR"
for h in glm nlohmann stb; do
  [ -e "$HDR/$h" ] || ln -s "/usr/include/$h" "$HDR/$h"
done

# Two variants: one thread (any page), and threaded (cross-origin isolated
# pages); the page picks one. Every object of the threaded one needs -pthread,
# SDL2's too. SDL2's configure is long and serial, so both run at once.
build_sdl() {  # build folder, C flags
  [ -f "$1/libSDL2.a" ] && return 0
  emcmake cmake -S "$SDL_SRC" -B "$1" -DCMAKE_BUILD_TYPE=Release \
    -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DCMAKE_C_FLAGS="$2" >/dev/null
  cmake --build "$1" -j"$JOBS" >/dev/null
}
SDL_BUILDS=$CACHE/$(basename "$SDL_SRC")-$KEY
build_sdl "$SDL_BUILDS/st" "" &
sdl_st=$!
build_sdl "$SDL_BUILDS/mt" -pthread &
sdl_mt=$!
wait "$sdl_st" || { echo "web.sh: SDL2 build failed" >&2; exit 1; }
wait "$sdl_mt" || { echo "web.sh: threaded SDL2 build failed" >&2; exit 1; }

# ccache serves the game's objects too when a clone's build folder is new.
LAUNCHER=""
if command -v ccache >/dev/null; then
  LAUNCHER="-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache"
  export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$ROOT}"
fi

for variant in st mt; do
  sdl=$SDL_BUILDS/st; game=$OUT; threads=OFF
  if [ "$variant" = mt ]; then
    sdl=$SDL_BUILDS/mt; game=$OUT/mt; threads=ON
  fi
  # A folder configured from the old web/ project starts afresh.
  if ! grep -qs "^CMAKE_HOME_DIRECTORY:INTERNAL=$ROOT\$" "$game/CMakeCache.txt"; then
    rm -rf "$game/CMakeCache.txt" "$game/CMakeFiles"
  fi
  # The "web" preset (CMakePresets.json) names emscripten's toolchain file.
  cmake --preset web -B "$game" -DCMAKE_BUILD_TYPE=Release -DVEXLINGS_WEB_THREADS=$threads \
    -DWEB_OUTPUT_DIR="$OUT" -DSDL2_SOURCE="$SDL_SRC" -DSDL2_BUILD="$sdl" \
    -DIMGUI_SOURCE="$IMGUI_SRC" -DSQLITE_AMALGAMATION="$SQLITE_AMALG" \
    -DHEADER_ONLY_INCLUDE="$HDR" $LAUNCHER >/dev/null
  cmake --build "$game" -j"$JOBS"
done

if [ "$mode" = serve ]; then
  exec python3 "$ROOT/web/serve.py" "$OUT"
fi
