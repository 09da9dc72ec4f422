# A window that cannot be opened is reported in a "Debug" box and the process ends with
# 0: an invalid preview handle, and a driver that cannot give OpenGL 3.0.
source "$(dirname "$0")/lib.sh"

start_saver badhandle /p 987654
touch "$work/badhandle.out.expected"
expect_box badhandle Debug "Failed to open window"
wait_exit "$pid" 15
[ "$code" = 0 ] && pass "invalid preview handle ends with 0" || fail "invalid preview handle: $code"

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
expect_box oldgl Error ""
expect_box oldgl Debug "Failed to open window"
wait_exit "$pid" 15
[ "$code" = 0 ] && pass "OpenGL 2.1 ends with 0" || fail "OpenGL 2.1: $code"
unset MESA_GL_VERSION_OVERRIDE

finish
