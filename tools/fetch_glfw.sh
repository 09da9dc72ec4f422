#!/usr/bin/env bash
# Downloads Debian's glfw3 source package into third_party/ (tools/fetch_source.sh) and
# unpacks the upstream tarball.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
dest="$here/third_party"
src="$dest/glfw-3.3.8"
[ -f "$src/CMakeLists.txt" ] && exit 0

"$here/tools/fetch_source.sh" glfw3=3.3.8-1
tar -xzf "$dest/apt/download"/glfw3_3.3.8.orig.tar.gz -C "$dest"
test -f "$src/CMakeLists.txt"
echo "setup: GLFW source in $src"
