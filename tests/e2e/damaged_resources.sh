# Labels: quick
# Screensavers built with one resource left out or cut to seven bytes: each start ends
# with a message that says what failed and exit code 0, never with a crash.
source "$(dirname "$0")/lib.sh"

bin=$(dirname "$exe")
suffix=""
[ "$os" = win32 ] && suffix=.scr

# The sanitizer build's leak check runs at exit, after these failure paths have ended
# the window library and so unloaded Mesa's driver: what the driver keeps could no
# longer be told by its library's name. Memory errors are still caught.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

# damage, then the messages in the order shown (Linux: "Debug: TEXT" on standard error;
# Windows: boxes captioned "Debug", each dismissed).
cases=(
    "without-136|The shader text resource 136 is missing.|Fragment shader compilation error"
    "cut-136||Fragment shader compilation error"
    "cut-141|Failed to load mesh"
    "without-183|Failed to load mesh"
    "cut-184|Failed to load mesh"
)
for row in "${cases[@]}"; do
    IFS='|' read -r damage texts <<<"$row"
    damaged=$bin/vestrelle-$damage$suffix
    [ -f "$damaged" ] || { fail "$damaged was not built"; continue; }
    exe=$damaged start_saver "$damage" /s
    touch "$work/$damage.out.expected"
    IFS='|' read -ra messages <<<"$texts"
    for text in "${messages[@]}"; do
        expect_box "$damage" Debug "$text"
    done
    wait_exit "$pid" 20
    [ "$code" = 0 ] && pass "$damage ends with 0" || fail "$damage ended with $code"
done

finish
