#!/usr/bin/env bash
# Downloads Debian's glfw3 source package into third_party/ through a private apt
# configuration (deb-src entries derived from the machine's own sources), leaving the
# machine's apt configuration untouched, and unpacks the upstream tarball.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
dest="$here/third_party"
src="$dest/glfw-3.3.8"
[ -f "$src/CMakeLists.txt" ] && exit 0

work="$dest/apt"
mkdir -p "$work/lists/partial" "$work/parts" "$work/download"
# Same URIs, suites, components and keys as the machine's binary sources, as deb-src.
: > "$work/parts/sources.sources"
for f in /etc/apt/sources.list.d/*.sources; do
  [ -f "$f" ] || continue
  sed -e 's/^Types:.*/Types: deb-src/' "$f" >> "$work/parts/sources.sources"
  echo >> "$work/parts/sources.sources"
done
: > "$work/sources.list"
if [ -f /etc/apt/sources.list ]; then
  grep -E '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' > "$work/sources.list" || true
fi
opts=(-o Dir::Etc::SourceList="$work/sources.list" -o Dir::Etc::SourceParts="$work/parts"
      -o Dir::State::Lists="$work/lists")
apt-get "${opts[@]}" update -q
(cd "$work/download" && apt-get "${opts[@]}" source --download-only -q glfw3=3.3.8-1)
tar -xzf "$work/download"/glfw3_3.3.8.orig.tar.gz -C "$dest"
test -f "$src/CMakeLists.txt"
echo "setup: GLFW source in $src"
