# Preview: the screensaver draws in a child window of its own inside a host window of
# another process, sized to its client area, ignores input, and ends with code 0 when
# the host is disabled. Input and the single-instance rule are checked by the host.
source "$(dirname "$0")/lib.sh"
[ "$os" = win32 ] || { echo "Windows build only"; exit 77; }

host="$(dirname "$exe")/vestrelle_preview_host.exe"
"$here/tools/wine_env.sh" wine "$host" "$exe" >"$work/host.out" 2>&1
status=$?
cat "$work/host.out"
[ $status -eq 0 ] && pass "preview host checks" || fail "preview host: $status failure(s)"
finish
