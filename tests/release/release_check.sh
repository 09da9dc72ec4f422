#!/usr/bin/env bash
# The release check: tools/release.sh, run twice in fresh folders, writes the same bytes;
# the Windows zip holds the stripped screensaver with its name, version and manifest,
# and it runs under Wine; the Debian package holds what `cmake --install` installs,
# lintian finds no error in it, and it installs, runs and removes cleanly.
#   tests/release/release_check.sh
# Needs root (dpkg), the Windows test build (build/windows: the launcher and the version
# probe) and an X display; it builds the project twice more, so ctest does not run it.
here=$(cd "$(dirname "$0")/../.." && pwd)
# The checks' library, with the Windows test build's launcher for the programs under Wine.
export VESTRELLE_OS=win32
source "$here/tests/e2e/lib.sh" "$here/build/windows/bin/Vestrelle.scr"
helpers=$here/build/windows/bin
export LC_ALL=C TZ=UTC

[ "$(id -u)" = 0 ] || { echo "the package checks need root (dpkg -i)"; exit 1; }
for helper in vestrelle_launcher.exe vestrelle_version_probe.exe; do
    [ -f "$helpers/$helper" ] || { echo "no $helpers/$helper: run tools/build.sh windows"; exit 1; }
done
version=$(sed -n 's/^project(Vestrelle VERSION \([0-9.]*\).*/\1/p' "$here/CMakeLists.txt")
copyright=$(grep -m1 '^Copyright ' "$here/LICENSE")
epoch=$(git -C "$here" log -1 --format=%ct)
zip=Vestrelle-$version-windows-x64.zip
deb=vestrelle_${version}_amd64.deb

# dpkg waits for no one: another installation on the machine holds its lock for a while.
dpkg_locked() {
    local i
    for ((i = 0; i < 120; i++)); do
        "$@" >"$work/dpkg.out" 2>&1 && return 0
        grep -q 'lock' "$work/dpkg.out" || { cat "$work/dpkg.out"; return 1; }
        sleep 5
    done
    cat "$work/dpkg.out"
    return 1
}
installed() {
    dpkg-query -W -f='${Status}' vestrelle 2>/dev/null | grep -q ' installed$'
}
installed_by_check=0
trap '[ $installed_by_check = 1 ] && dpkg_locked dpkg -r vestrelle
      "$here/tools/wine_env.sh" wineserver -k 2>/dev/null; cleanup' EXIT

"$here/tools/wine_env.sh" wineserver -p || true
"$here/tools/wine_env.sh" wine cmd /c exit >/dev/null 2>&1 || true

echo "== tools/release.sh, twice"
for run in 1 2; do
    start=$(date +%s)
    if ! "$here/tools/release.sh" >"$work/release$run.out" 2>&1; then
        tail -n 30 "$work/release$run.out"
        fail "tools/release.sh (run $run) failed"
        finish
    fi
    pass "run $run: $(($(date +%s) - start)) s"
    rm -rf "$work/run$run"
    cp -a "$here/dist" "$work/run$run"
done
for file in "$zip" "$deb" SHA256SUMS; do
    if ! [ -f "$work/run1/$file" ]; then
        fail "no dist/$file"
    elif cmp -s "$work/run1/$file" "$work/run2/$file"; then
        pass "$file the same both times ($(stat -c %s "$work/run1/$file") bytes)"
    else
        fail "$file differs between the two runs"
    fi
done
(cd "$here/dist" && sha256sum --quiet -c SHA256SUMS) && pass "SHA256SUMS matches" ||
    fail "SHA256SUMS does not match dist/"
[ "$(ls "$here/dist" | sort | tr '\n' ' ')" = "$(printf '%s\n' "$zip" "$deb" SHA256SUMS | sort | tr '\n' ' ')" ] &&
    pass "dist/ holds the zip, the package and SHA256SUMS" || fail "dist/ holds: $(ls "$here/dist")"
dist=$work/run1

echo "== The Windows zip"
# Name, size, date (UTC) and the length of the extra fields of each entry, in order.
python3 - "$dist/$zip" >"$work/zip.txt" <<'PY' || fail "cannot read $zip"
import sys, zipfile
for info in zipfile.ZipFile(sys.argv[1]).infolist():
    print(info.filename, info.file_size, "%04d-%02d-%02dT%02d:%02d:%02d" % info.date_time,
          len(info.extra), oct(info.external_attr >> 16))
PY
[ "$(awk '{printf "%s ", $1}' "$work/zip.txt")" = "Vestrelle.scr INSTALL.txt LICENSE " ] &&
    pass "entries Vestrelle.scr, INSTALL.txt, LICENSE" || fail "entries: $(cat "$work/zip.txt")"
# The zip format keeps local time to two seconds; it is written as UTC.
stamp=$(date -u -d "@$((epoch / 2 * 2))" +%Y-%m-%dT%H:%M:%S)
awk -v stamp="$stamp" '$3 != stamp || $4 != 0 || $5 != "0o100644" {bad++} END {exit bad > 0}' \
    "$work/zip.txt" && pass "every entry dated $stamp, mode 0644, no extra fields" ||
    fail "entry times, modes or extra fields: $(cat "$work/zip.txt")"
mkdir -p "$work/windows"
unzip -q "$dist/$zip" -d "$work/windows"
scr=$work/windows/Vestrelle.scr
cmp -s <(tr -d '\r' <"$work/windows/LICENSE") "$here/LICENSE" && pass "LICENSE is the project's" ||
    fail "LICENSE differs from the project's"
grep -q $'\r$' "$work/windows/INSTALL.txt" && grep -q "Vestrelle $version" "$work/windows/INSTALL.txt" &&
    grep -q "Install" "$work/windows/INSTALL.txt" &&
    pass "INSTALL.txt names version $version, with CR LF line ends" || fail "INSTALL.txt: $(head -n 3 "$work/windows/INSTALL.txt")"

echo "== The release Vestrelle.scr ($(stat -c %s "$scr") bytes)"
x86_64-w64-mingw32-objdump -p "$scr" >"$work/pe.txt"
x86_64-w64-mingw32-objdump -h "$scr" >"$work/sections.txt"
grep -qE '^Time/Date[[:space:]]+Thu Jan  1 00:00:00 1970' "$work/pe.txt" &&
    pass "no link time in the image" || fail "image time: $(grep '^Time/Date' "$work/pe.txt")"
x86_64-w64-mingw32-nm "$scr" 2>&1 | grep -q 'no symbols' && grep -q 'symbols stripped' "$work/pe.txt" &&
    pass "stripped: no symbols" || fail "symbols: $(x86_64-w64-mingw32-nm "$scr" 2>&1 | head -n 3)"
grep -q ' \.debug_' "$work/sections.txt" && fail "debug sections: $(grep -o '\.debug_[a-z]*' "$work/sections.txt" | tr '\n' ' ')" ||
    pass "no debug sections"
for path in "$here" "/vestrelle-release."; do
    grep -qaF "$path" "$scr" && fail "the image names $path" || pass "no $path in the image"
done
VESTRELLE_OS=win32 bash "$here/tests/e2e/imports.sh" "$scr" >"$work/imports.txt" 2>&1 &&
    pass "imports system DLLs only: $(grep -o 'imports [A-Za-z0-9]*\.dll' "$work/imports.txt" | cut -d' ' -f2 | tr '\n' ' ')" ||
    fail "imports: $(grep FAIL "$work/imports.txt")"

# What Windows reads from the file: the settings list's name, the version resource, the
# manifest.
"$here/cmake/wine_run.sh" "$helpers/vestrelle_version_probe.exe" "Z:$scr" >"$work/probe.txt" 2>&1 ||
    fail "version probe: $(cat "$work/probe.txt")"
tr -d '\r' <"$work/probe.txt" >"$work/probe.lf"
while IFS='|' read -r key expected; do
    value=$(sed -n "s/^$key=//p" "$work/probe.lf")
    [ "$value" = "$expected" ] && pass "$key \"$value\"" || fail "$key is \"$value\", expected \"$expected\""
done <<EOF_TABLE
string1|Vestrelle
file_version|$version.0
product_version|$version.0
file_type|1
translation|0409 04b0
FileVersion|$version
ProductVersion|$version
ProductName|Vestrelle
FileDescription|Vestrelle screensaver
LegalCopyright|$copyright
CompanyName|Quillmarsh
OriginalFilename|Vestrelle.scr
EOF_TABLE
manifest=$(sed -n 's/^manifest=//p' "$work/probe.lf")
for part in 'level="asInvoker" uiAccess="false"' '>PerMonitorV2, PerMonitor</dpiAwareness>' \
            '>true/pm</dpiAware>' \
            '35138b9a-5d96-4fbd-8e2d-a2440225f93a' '4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38' \
            '1f676c76-80e1-4239-95bb-83d0f6d0da78' '8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a'; do
    case "$manifest" in
        *"$part"*) pass "manifest: $part" ;;
        *) fail "manifest lacks $part" ;;
    esac
done

# It runs: "/s" draws the scene full screen, a key or a click ends it with 0.
cp "$helpers/vestrelle_launcher.exe" "$work/windows/"
VESTRELLE_OS=win32 bash "$here/tests/e2e/run_and_input.sh" "$scr" >"$work/run_win.txt" 2>&1 &&
    pass "under Wine: $(grep -c '^ok:' "$work/run_win.txt") checks of run_and_input pass" ||
    fail "under Wine: $(grep FAIL "$work/run_win.txt" | tr '\n' ' ')"

echo "== The Debian package ($(stat -c %s "$dist/$deb") bytes)"
dpkg-deb -c "$dist/$deb" >"$work/contents.txt"
dpkg-deb -f "$dist/$deb" >"$work/control.txt"
# mode, owner, path (and link target) of every file and link.
awk '$1 !~ /^d/ {print $1, $2, substr($0, index($0, "./") + 1)}' "$work/contents.txt" | sort >"$work/files.txt"
sort >"$work/expected.txt" <<EOF_FILES
-rwxr-xr-x root/root /usr/libexec/xscreensaver/vestrelle
lrwxrwxrwx root/root /usr/bin/vestrelle -> ../libexec/xscreensaver/vestrelle
-rw-r--r-- root/root /usr/share/doc/vestrelle/copyright
-rw-r--r-- root/root /usr/share/doc/vestrelle/changelog.gz
-rw-r--r-- root/root /usr/share/xscreensaver/config/vestrelle.xml
-rw-r--r-- root/root /usr/share/man/man6/vestrelle.6.gz
EOF_FILES
missing=$(comm -13 "$work/files.txt" "$work/expected.txt")
[ -z "$missing" ] && pass "the program, bin/vestrelle, copyright and changelog, owned by root" ||
    fail "missing or wrong: $missing"
day=$(date -u -d "@$epoch" '+%Y-%m-%d %H:%M')
awk -v day="$day" '$4 " " $5 != day {bad++} END {exit bad > 0}' "$work/contents.txt" &&
    pass "every entry dated $day" || fail "entry dates: $(awk '{print $4, $5}' "$work/contents.txt" | sort -u | tr '\n' ' ')"
# Whatever the install rules install, and nothing else (the Linux release build).
"$here/tools/build.sh" release >/dev/null
rm -rf "$work/stage"
DESTDIR=$work/stage cmake --install "$here/build/release" --prefix /usr >/dev/null
(cd "$work/stage" && find . ! -type d | sed 's/^\.//' | sort) >"$work/staged.txt"
awk '{print $3}' "$work/files.txt" | sort >"$work/packaged.txt"
cmp -s "$work/staged.txt" "$work/packaged.txt" &&
    pass "the package holds what cmake --install installs ($(wc -l <"$work/staged.txt") files)" ||
    fail "package and cmake --install differ: $(diff "$work/staged.txt" "$work/packaged.txt" | grep '^[<>]' | tr '\n' ' ')"
# The licence, then the terms of the code generated from others' protocol descriptions.
{ cat "$here/LICENSE"; echo; cat "$here/resources/linux/copyright_generated.txt"; } >"$work/copyright"
dpkg-deb --fsys-tarfile "$dist/$deb" | tar -xO ./usr/share/doc/vestrelle/copyright | cmp -s - "$work/copyright" &&
    pass "copyright is LICENSE and the generated code's terms" || fail "copyright differs from LICENSE and the generated code's terms"
for field in "Package: vestrelle" "Version: $version" "Architecture: amd64"; do
    grep -qx "$field" "$work/control.txt" && pass "$field" || fail "no \"$field\": $(cat "$work/control.txt")"
done
depends=$(sed -n 's/^Depends: //p' "$work/control.txt")
case "$depends" in
    *libc6*libx11-6*|*libx11-6*libc6*) pass "Depends (from the program): $depends" ;;
    *) fail "Depends: \"$depends\"" ;;
esac

# lintian ends with 0 when it found no error; 2 when it could not check the package.
lintian --fail-on error "$dist/$deb" >"$work/lintian.txt" 2>&1
lintian_status=$?
sed 's/^/    lintian: /' "$work/lintian.txt"
[ $lintian_status = 0 ] && ! grep -q '^E: ' "$work/lintian.txt" &&
    pass "lintian: no errors ($(grep -c '^W: ' "$work/lintian.txt") warnings)" ||
    fail "lintian reports errors (status $lintian_status)"

# Installed on this machine, it runs; removed, it leaves nothing behind.
if installed; then
    echo "vestrelle is installed already: removing it first"
    dpkg_locked dpkg -r vestrelle
fi
if dpkg_locked dpkg -i "$dist/$deb"; then
    installed_by_check=1
    pass "dpkg -i"
    dpkg -L vestrelle >"$work/installed.txt"
    [ "$(readlink -f /usr/bin/vestrelle)" = /usr/libexec/xscreensaver/vestrelle ] &&
        pass "/usr/bin/vestrelle leads to /usr/libexec/xscreensaver/vestrelle" ||
        fail "/usr/bin/vestrelle leads to $(readlink -f /usr/bin/vestrelle)"
    VESTRELLE_OS=linux bash "$here/tests/e2e/run_and_input.sh" /usr/bin/vestrelle >"$work/run_linux.txt" 2>&1 &&
        pass "installed: $(grep -c '^ok:' "$work/run_linux.txt") checks of run_and_input pass" ||
        fail "installed: $(grep FAIL "$work/run_linux.txt" | tr '\n' ' ')"
    if dpkg_locked dpkg -r vestrelle; then
        installed_by_check=0
        pass "dpkg -r"
        left=()
        while read -r path; do
            [ -L "$path" ] || [ -f "$path" ] && left+=("$path")
        done <"$work/installed.txt"
        [ -d /usr/share/doc/vestrelle ] && left+=(/usr/share/doc/vestrelle)
        [ ${#left[@]} = 0 ] && pass "nothing left of the $(grep -vc '^/\.$' "$work/installed.txt") paths it listed" ||
            fail "left behind: ${left[*]}"
        installed && fail "still installed after dpkg -r" || pass "no longer installed"
    else
        fail "dpkg -r"
    fi
else
    fail "dpkg -i"
fi

finish
