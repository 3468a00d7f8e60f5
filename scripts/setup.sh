#!/usr/bin/env bash
# Installs every Debian package the project needs. Quick and silent when all is there.
# With --web also what the web build and its browser test need.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config clang-14 libclang-rt-14-dev
  libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev libepoxy-dev libstb-dev libglm-dev
  libbullet-dev libtweeny-dev libminizip-dev libsqlite3-dev libcurl4-openssl-dev libvorbis-dev libogg-dev
  nlohmann-json3-dev libfmt-dev libexpected-dev libimgui-dev
  libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev
  libhiredis-dev libssl-dev redis-server
  libegl-mesa0 libgl1-mesa-dri xvfb xauth zip fonts-dejavu-core fonts-wqy-microhei sqlite3
  appstream desktop-file-utils dpkg-dev
)
WEB_PACKAGES=(emscripten chromium nodejs dpkg-dev python3)
[ "${1:-}" = "--web" ] && PACKAGES+=("${WEB_PACKAGES[@]}")

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
