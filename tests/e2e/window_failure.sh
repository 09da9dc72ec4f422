# Labels: quick
# A window that cannot be opened is reported in a "Debug" box and the process ends with
# 0: a driver that cannot give OpenGL 3.0. A preview handle that names no window is
# refused before any window is tried: one line, code 2, no box.
source "$(dirname "$0")/lib.sh"

start_saver badhandle /p 987654
wait_exit "$pid" 15
if [ "$code" = 2 ] && grep -q "^vestrelle: no window 0xf1206 to draw in" "$work/badhandle.out"; then
    pass "a preview handle that names no window is refused with 2: $(grep "^vestrelle:" "$work/badhandle.out")"
else
    fail "a preview handle that names no window: code $code; $(head -c 300 "$work/badhandle.out")"
fi
no_unexpected_boxes

# Mesa then refuses the 3.0 context; the window library reports why first. Mesa's GLX
# keeps a few bytes from the refused request, and the window library unloads it on the
# way out: the leak report could no longer name the library to suppress it by, so this
# one run goes without the leak check (memory is checked on every other path).
export MESA_GL_VERSION_OVERRIDE=2.1
saved_asan=${ASAN_OPTIONS-}
export ASAN_OPTIONS="${saved_asan:+$saved_asan:}detect_leaks=0"
start_saver oldgl /s
export ASAN_OPTIONS=$saved_asan
touch "$work/oldgl.out.expected"
# The window library's own words come first: the context it could not create.
if [ "$os" = win32 ]; then
    expect_box oldgl Error "WGL:"
else
    expect_box oldgl Error "GLX: Failed to create context"
fi
expect_box oldgl Debug "Failed to open window"
wait_exit "$pid" 15
[ "$code" = 0 ] && pass "OpenGL 2.1 ends with 0" || fail "OpenGL 2.1: $code"
unset MESA_GL_VERSION_OVERRIDE

finish
