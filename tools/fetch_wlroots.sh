#!/usr/bin/env bash
# The wlroots protocols the Wayland route speaks (layer-shell) and its check drives
# (virtual-pointer): no Debian binary package ships their XML files, so they come from
# Debian's wlroots source package (tools/fetch_source.sh), extracted from the upstream
# tarball into third_party/wlr-protocols/.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
dest="$here/third_party/wlr-protocols"
files=(wlr-layer-shell-unstable-v1.xml wlr-virtual-pointer-unstable-v1.xml)
have=0
for f in "${files[@]}"; do [ -f "$dest/$f" ] && have=$((have + 1)); done
[ $have = ${#files[@]} ] && exit 0

"$here/tools/fetch_source.sh" wlroots=0.15.1-6
tarball="$here/third_party/apt/download/wlroots_0.15.1.orig.tar.xz"
mkdir -p "$dest"
# The files by the end of their names, whatever the tarball's top folder is called.
listing=$(tar -tJf "$tarball")
members=()
for f in "${files[@]}"; do
  members+=("$(grep "/protocol/$f\$" <<<"$listing")")
done
tar -xJf "$tarball" -C "$dest" --strip-components=2 "${members[@]}"
for f in "${files[@]}"; do test -f "$dest/$f"; done
echo "setup: wlroots protocols in $dest"
