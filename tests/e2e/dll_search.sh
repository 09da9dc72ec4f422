# A library planted beside the screensaver is never loaded: the process searches the
# system directory only. The planted opengl32.dll leaves a file when it is loaded; an
# ordinary program in the same folder shows that it would be.
source "$(dirname "$0")/lib.sh"
[ "$os" = win32 ] || { echo "Windows build only"; exit 77; }

build=$(cd "$(dirname "$exe")/.." && pwd)
app="$work/downloads"
mkdir -p "$app"
cp "$exe" "$app/Vestrelle.scr"
cp "$build/planted/opengl32.dll" "$(dirname "$exe")/vestrelle_window_probe.exe" "$app/"
marker="$app/planted_dll_loaded.txt"
# Wine prefers its own libraries; ask it to take a native one where the search finds it.
export VESTRELLE_WINEDLLOVERRIDES="opengl32=n,b"

(cd "$app" && "$here/tools/wine_env.sh" wine vestrelle_window_probe.exe load opengl32.dll >"$work/probe.out" 2>&1)
[ -f "$marker" ] && pass "an ordinary program loads the planted library" ||
    fail "the planted library is not found even without protection: $(cat "$work/probe.out")"
rm -f "$marker"

exe="$app/Vestrelle.scr"
start_saver planted /s
if wait_window Vestrelle 20 >/dev/null; then
    # Proof that it got past loading OpenGL: frames change on the screen.
    wait_screen_change 20
    went_on=$?
    wait_exit "$pid" 0
    [ "$code" = running ] && [ $went_on = 0 ] && pass "the screensaver runs and draws" ||
        fail "the screensaver: $code, screen changed: $([ $went_on = 0 ] && echo yes || echo no)"
    [ -f "$marker" ] && fail "the screensaver loaded the planted library" ||
        pass "the planted library was not loaded"
else
    fail "no window"
fi
finish
