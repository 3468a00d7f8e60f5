#!/usr/bin/env bash
# Builds the release, makes the Debian package and checks it and its desktop
# metadata: lintian (installed when missing), appstreamcli, desktop-file-validate.
# Prints where the package is. Installing it is left to the caller:
#   sudo apt-get install ./build/release/huebox_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
if ! command -v lintian >/dev/null; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get install -y -qq --no-install-recommends lintian >/dev/null
fi
cmake --preset release >/dev/null
cmake --build --preset release
(cd build/release && cpack -G DEB >/dev/null)
package=$(ls build/release/huebox_*.deb)
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
dpkg-deb -x "$package" "$stage"
desktop-file-validate "$stage"/usr/share/applications/*.desktop
appstreamcli validate --no-net "$stage"/usr/share/metainfo/*.metainfo.xml
lintian "$package"
echo "$package"
