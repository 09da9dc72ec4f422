# A window that cannot be opened is reported in a "Debug" box and the process ends with
# 0: an invalid preview handle, and a driver that cannot give OpenGL 3.0.
source "$(dirname "$0")/lib.sh"

start_saver badhandle /p 987654
touch "$work/badhandle.out.expected"
expect_box badhandle Debug "Failed to open window"
wait_exit "$pid" 15
[ "$code" = 0 ] && pass "invalid preview handle ends with 0" || fail "invalid preview handle: $code"

# Mesa then refuses the 3.0 context; the window library reports why first.
export MESA_GL_VERSION_OVERRIDE=2.1
start_saver oldgl /s
touch "$work/oldgl.out.expected"
expect_box oldgl Error ""
expect_box oldgl Debug "Failed to open window"
wait_exit "$pid" 15
[ "$code" = 0 ] && pass "OpenGL 2.1 ends with 0" || fail "OpenGL 2.1: $code"
unset MESA_GL_VERSION_OVERRIDE

finish
