#!/usr/bin/env bash
# Builds what a user installs, from the project's tracked files in a fresh folder, and
# writes into dist/:
#   Vestrelle-<version>-windows-x64.zip   Vestrelle.scr, INSTALL.txt, LICENSE
#   vestrelle_<version>_amd64.deb         the Linux program and all it installs (CPack)
#   SHA256SUMS                            of the two
# The same sources give the same bytes, in whatever folder they are built: every time
# inside is SOURCE_DATE_EPOCH, the last commit's time, and no file names a build folder.
# Uncommitted changes to tracked files are built too (with a warning); untracked files
# never are.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/tools/setup.sh"
umask 022
export LC_ALL=C TZ=UTC
SOURCE_DATE_EPOCH=$(git -C "$here" log -1 --format=%ct)
export SOURCE_DATE_EPOCH

# A commit of the tracked files as they are now; none when nothing has changed.
tree=$(git -C "$here" stash create)
if [ -n "$tree" ]; then
  echo "release: building uncommitted changes to tracked files too" >&2
fi
tree=${tree:-HEAD}

work=$(mktemp -d "${TMPDIR:-/tmp}/vestrelle-release.XXXXXX")
trap 'rm -rf "$work"' EXIT
log=$work/log
# Runs a step quietly; on failure shows the end of its output.
step() {
  "$@" >"$log" 2>&1 || { tail -n 40 "$log" >&2; echo "release: failed: $*" >&2; exit 1; }
}

src=$work/src
mkdir -p "$src/third_party"
git -C "$here" archive "$tree" | tar -x -C "$src"
# The GLFW source and wlroots' protocol files that setup fetched, inside the fresh
# folder like everything else.
cp -a "$here/third_party/glfw-3.3.8" "$here/third_party/wlr-protocols" "$src/third_party/"

release=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DVESTRELLE_RELEASE=ON -DVESTRELLE_TESTS=OFF)
echo "release: Windows screensaver"
step cmake -S "$src" -B "$work/windows" "${release[@]}" \
     -DCMAKE_TOOLCHAIN_FILE="$src/cmake/x86_64-w64-mingw32.cmake"
step cmake --build "$work/windows" --target vestrelle -j 2
echo "release: Linux program and package"
# The package holds what the install rules put in place; cpack builds nothing more.
step cmake -S "$src" -B "$work/linux" "${release[@]}" -DCMAKE_INSTALL_PREFIX=/usr \
     -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON
step cmake --build "$work/linux" --target vestrelle -j 2
step cpack --config "$work/linux/CPackConfig.cmake" -B "$work/package"

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:[A-Z]*=//p' "$work/linux/CMakeCache.txt")
zip=Vestrelle-$version-windows-x64.zip
deb=vestrelle_${version}_amd64.deb
sed "s/@VERSION@/$version/" "$src/tools/release/INSTALL.txt" >"$work/INSTALL.txt"

dist=$here/dist
rm -rf "$dist"
mkdir -p "$dist"
python3 "$src/tools/release/write_zip.py" "$dist/$zip" "$SOURCE_DATE_EPOCH" \
    "Vestrelle.scr=$work/windows/bin/Vestrelle.scr" "INSTALL.txt=$work/INSTALL.txt" \
    "LICENSE=$src/LICENSE"
cp "$work/package/$deb" "$dist/$deb"
(cd "$dist" && sha256sum "$zip" "$deb" >SHA256SUMS)
echo "release: $version in dist/"
(cd "$dist" && stat -c '%8s  %n' "$zip" "$deb" && cat SHA256SUMS)
