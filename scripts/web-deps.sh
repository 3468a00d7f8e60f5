#!/usr/bin/env bash
# Builds the libraries of the web build for WebAssembly, from the source
# packages of the system's own Debian archive, into a cache folder that the
# web preset reads (build/web-deps/prefix unless HUEBOX_WEB_DEPS says where).
# The system's apt configuration is left untouched: the source lists and the
# downloaded archives live under the cache folder. Quick when the prefix is
# already complete.
#
#   usage: scripts/web-deps.sh [CACHE_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
W=$(realpath -m "${1:-${HUEBOX_WEB_DEPS:-build/web-deps}}")
P=$W/prefix
STAMP=$P/.complete-v1
[ -f "$STAMP" ] && { echo "web dependencies ready: $P"; exit 0; }
mkdir -p "$W/done"

command -v emcc >/dev/null || { echo "emcc not found: run scripts/setup.sh --web" >&2; exit 1; }
export NODE_PATH=/usr/share/nodejs   # Debian's emscripten needs Debian's node modules
JOBS=${JOBS:-$(nproc)}
mkdir -p "$W"/{src,build,logs,apt/lists/partial,apt/cache/archives/partial} "$P"/{lib,include}

# Each step runs once: a later run resumes after the last step that finished.
step() {
  local name=$1; shift
  [ -f "$W/done/$name" ] && return 0
  local start=$SECONDS
  if (set -e; "$@") >"$W/logs/$name.log" 2>&1; then
    touch "$W/done/$name"
    echo "  $name: $((SECONDS - start)) s"
  else
    echo "  $name FAILED (log: $W/logs/$name.log)" >&2; tail -20 "$W/logs/$name.log" >&2; return 1
  fi
}

fetch_sources() {
  # The main archive's suites as deb-src entries, in a private apt state.
  awk 'BEGIN{RS="";ORS="\n\n"} /Suites:.*bookworm-updates/ {sub(/Types: deb/,"Types: deb-src"); print}' \
    /etc/apt/sources.list.d/debian.sources >"$W/apt/src.sources"
  local apt=(-o "Dir::Etc::sourcelist=$W/apt/src.sources" -o Dir::Etc::sourceparts=/nonexistent
             -o "Dir::State::lists=$W/apt/lists" -o "Dir::Cache=$W/apt/cache")
  apt-get "${apt[@]}" update
  cd "$W/src"
  apt-get "${apt[@]}" source libsdl2 bullet sqlite3 freetype libsdl2-ttf fmtlib libsdl2-mixer imgui zlib
}

cmake_lib() {
  local name=$1 src=$2; shift 2
  emcmake cmake -S "$src" -B "$W/build/$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$P" -DCMAKE_FIND_ROOT_PATH="$P" -DCMAKE_PREFIX_PATH="$P" \
    -DCMAKE_C_FLAGS="-fexceptions" -DCMAKE_CXX_FLAGS="-fexceptions" "$@"
  cmake --build "$W/build/$name" -j"$JOBS"
  cmake --install "$W/build/$name"
}

src_dir() { find "$W/src" -maxdepth 1 -type d -name "$1" | head -1; }

build_zlib_and_minizip() {
  local z; z=$(src_dir 'zlib-*')
  rm -rf "$W/build/zlib" && cp -r "$z" "$W/build/zlib" && cd "$W/build/zlib"
  emconfigure ./configure --static --prefix="$P"
  emmake make -j"$JOBS" libz.a
  emmake make install
  # minizip: the zip reader of the asset bundles on the web
  local m=contrib/minizip
  emcc -O2 -c $m/unzip.c -o unzip.o -I. -I$m
  emcc -O2 -c $m/ioapi.c -o ioapi.o -I. -I$m -DUSE_FILE32API
  emar rcs "$P/lib/libminizip.a" unzip.o ioapi.o
  mkdir -p "$P/include/minizip" && cp $m/unzip.h $m/ioapi.h "$P/include/minizip/"
}

build_sqlite() {
  local s; s=$(src_dir 'sqlite3-*')
  mkdir -p "$W/build/sqlite" && cd "$W/build/sqlite"
  "$s/configure" --disable-tcl
  make -j"$JOBS" sqlite3.c
  emcc -O2 -c sqlite3.c -o sqlite3.o -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_THREADSAFE=0
  emar rcs "$P/lib/libsqlite3.a" sqlite3.o
  cp sqlite3.h sqlite3ext.h "$P/include/"
}

build_imgui() {
  local i; i=$(src_dir 'imgui-*')
  mkdir -p "$W/build/imgui" && cd "$W/build/imgui"
  for f in imgui imgui_draw imgui_tables imgui_widgets backends/imgui_impl_sdl backends/imgui_impl_opengl3; do
    em++ -O2 -std=c++17 -I"$i" -I"$i/backends" -I"$P/include/SDL2" -c "$i/$f.cpp" -o "$(basename $f).o"
  done
  emar rcs "$P/lib/libimgui.a" ./*.o
  mkdir -p "$P/include/imgui/backends"
  cp "$i"/*.h "$P/include/imgui/"
  cp "$i/backends/imgui_impl_sdl.h" "$i"/backends/imgui_impl_opengl3*.h "$P/include/imgui/backends/"
}

build_stb() {
  # Debian's libstb is a shared library of the implementations; the web needs its own.
  mkdir -p "$W/build/stb" && cd "$W/build/stb"
  printf '#define STB_IMAGE_IMPLEMENTATION\n#include <stb/stb_image.h>\n#define STB_IMAGE_WRITE_IMPLEMENTATION\n#include <stb/stb_image_write.h>\n' >stb.c
  emcc -O2 -c stb.c -o stb.o -I"$P/include"
  emar rcs "$P/lib/libstb.a" stb.o
}

copy_header_only() {
  # From Debian's -dev packages: glm, nlohmann-json, stb, tweeny.
  for d in glm nlohmann stb tweeny; do cp -r "/usr/include/$d" "$P/include/"; done
}

echo "building the web dependencies into $P"
step sources fetch_sources
step zlib build_zlib_and_minizip
step sqlite build_sqlite
step sdl2 cmake_lib sdl2 "$(src_dir 'libsdl2-2*')" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
step bullet cmake_lib bullet "$(src_dir 'bullet-*')" -DBUILD_SHARED_LIBS=OFF -DBUILD_EXTRAS=OFF \
  -DBUILD_UNIT_TESTS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_BULLET2_DEMOS=OFF \
  -DBUILD_PYBULLET=OFF -DUSE_GRAPHICAL_BENCHMARK=OFF -DINSTALL_LIBS=ON
step freetype cmake_lib freetype "$(src_dir 'freetype-*')" -DBUILD_SHARED_LIBS=OFF -DFT_REQUIRE_ZLIB=ON \
  -DZLIB_ROOT="$P" -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
step fmt cmake_lib fmt "$(src_dir 'fmtlib-*')" -DFMT_DOC=OFF -DFMT_TEST=OFF
step sdl2_ttf cmake_lib sdl2_ttf "$(src_dir 'libsdl2-ttf-*')" -DBUILD_SHARED_LIBS=OFF -DSDL2TTF_SAMPLES=OFF \
  -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF
step sdl2_mixer cmake_lib sdl2_mixer "$(src_dir 'libsdl2-mixer-*')" -DBUILD_SHARED_LIBS=OFF \
  -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_CMD=OFF \
  -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF \
  -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_WAVE=ON
step imgui build_imgui
step headers copy_header_only
step stb build_stb
touch "$STAMP"
echo "web dependencies ready: $P"
